# The Windows installer (NSIS) and the ZIP to run without installing: in bin/, kr.exe and
# kr-analyze.exe with the Qt DLLs and plugins they use, qt.conf and the MinGW runtime.
# Included by KrWindows.cmake, before KrPackage.cmake, which sets what every package shares and
# includes CPack.

set(CPACK_PACKAGE_FILE_NAME "${KR_WINDOWS_PACKAGE_NAME}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY kr)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY kr)
set(CPACK_GENERATOR NSIS ZIP)

# The installer is written from the project's own template (cmake/NSIS.template.in): for the
# current user or for all users, refusing while kr runs; Uninstall.exe is made from
# packaging/windows/uninstall.nsi. Both read what they say of kr from one generated file of
# defines; the variables named CPACK_KR_* are the template's own.
set(CPACK_NSIS_PACKAGE_NAME kr)
set(CPACK_NSIS_DISPLAY_NAME kr)
# A 64-bit installer: it writes to the 64-bit registry and Program Files, and runs where
# 32-bit programs cannot.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY bin)
set(CPACK_KR_PROGRAM kr.exe)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
if(KR_WINDOWS_ICON)
  set(CPACK_NSIS_MUI_ICON "${KR_WINDOWS_ICON}")
  set(CPACK_NSIS_MUI_UNIICON "${KR_WINDOWS_ICON}")
endif()
find_program(KR_MAKENSIS NAMES makensis)
set(CPACK_KR_NSIS_DEFINES ${PROJECT_BINARY_DIR}/packaging/windows/kr_defines.nsh)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/kr_defines.nsh.in
               ${CPACK_KR_NSIS_DEFINES} @ONLY)

# The licence page shows LICENSE with each paragraph on one line, for the page to wrap: its
# lines of 80 columns, wrapped again by the narrower box, would end raggedly.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE kr_license)
string(STRIP "${kr_license}" kr_license)
string(REGEX REPLACE "\n\n+" "\r" kr_license "${kr_license}")
string(REPLACE "\n" " " kr_license "${kr_license}")
string(REPLACE "\r" "\n\n" kr_license "${kr_license}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_BINARY_DIR}/packaging/windows/LICENSE.txt)
file(WRITE ${CPACK_RESOURCE_FILE_LICENSE} "${kr_license}\n")

# Signing, when KR_SIGN_PFX names a certificate (PKCS #12; KR_SIGN_PASSWORD its password) at
# packaging time: the staged programs before they are packed, then the installer; makensis
# signs the uninstaller and Uninstall.exe as it makes them (see kr_defines.nsh.in).
set(CPACK_KR_SIGN_URL "${KR_WEB_PAGE}")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/KrSignWindows.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/KrSignWindows.cmake)

# Reads the imports of the programs for the deployment.
find_program(KR_OBJDUMP NAMES x86_64-w64-mingw32-objdump objdump)

# The install rules, once the programs exist.
function(kr_windows_install)
  # The plugins kr loads: the platform, the style of the native look, and the SVG image
  # plugin that draws its icons at the sizes the build left out and for a dark palette.
  set(plugins)
  foreach(plugin IN ITEMS platforms=Qt6::QWindowsIntegrationPlugin
                          styles=Qt6::QWindowsVistaStylePlugin
                          imageformats=Qt6::QSvgPlugin)
    string(REPLACE "=" ";" plugin "${plugin}")
    list(GET plugin 0 kind)
    list(GET plugin 1 target)
    if(TARGET ${target})
      install(FILES $<TARGET_FILE:${target}> DESTINATION bin/plugins/${kind})
      list(APPEND plugins "plugins/${kind}/$<TARGET_FILE_NAME:${target}>")
    endif()
  endforeach()

  # KrInstall.cmake installs the programs themselves, and ui/ the print module beside them;
  # here they are named for the deployment.
  set(programs)
  foreach(program IN ITEMS kr kr_print kr-analyze)
    if(TARGET ${program})
      list(APPEND programs "$<TARGET_FILE_NAME:${program}>")
    endif()
  endforeach()

  # Qt's own texts for kr's languages, beside kr's: Qt's translations folder is
  # bin/translations under qt.conf's prefix.
  if(KR_QT_TRANSLATION_FILES)
    install(FILES ${KR_QT_TRANSLATION_FILES} DESTINATION bin/translations)
  endif()

  # The notices of what the packages hold: kr's licence, and those of the Qt and MinGW
  # runtime libraries beside the programs, as Debian's packages of them state them.
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION licenses RENAME kr.txt)
  if(kr_with_ui)
    install(FILES /usr/share/common-licenses/LGPL-3 DESTINATION licenses RENAME Qt-LGPL-3.0.txt)
    install(FILES /usr/share/common-licenses/GPL-3 DESTINATION licenses RENAME Qt-GPL-3.0.txt)
    install(FILES /usr/share/doc/libqt6core6/copyright DESTINATION licenses RENAME Qt-qtbase.txt)
    install(FILES /usr/share/doc/libqt6svg6/copyright DESTINATION licenses RENAME Qt-qtsvg.txt)
  endif()
  # Each runtime DLL's package, as dpkg knows it: GCC's runtime (with its runtime library
  # exception) and MinGW-w64's winpthreads.
  foreach(dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(path "${path}" REALPATH)
    execute_process(COMMAND dpkg-query -S "${path}" OUTPUT_VARIABLE owner RESULT_VARIABLE status)
    string(REGEX REPLACE ":.*" "" package "${owner}")
    if(NOT status EQUAL 0 OR NOT EXISTS /usr/share/doc/${package}/copyright)
      message(FATAL_ERROR "kr: no Debian package with a copyright file holds ${path}")
    endif()
    string(REGEX REPLACE "(-1)?\\.dll$" "" name "${dll}")
    install(FILES /usr/share/doc/${package}/copyright DESTINATION licenses
            RENAME MinGW-${name}.txt)
  endforeach()

  # Qt looks for its plugins beside the program, not where Qt was built.
  file(WRITE ${PROJECT_BINARY_DIR}/qt.conf "[Paths]\nPrefix = .\nPlugins = plugins\n")
  install(FILES ${PROJECT_BINARY_DIR}/qt.conf DESTINATION bin)

  if(NOT KR_OBJDUMP)
    message(WARNING "kr: no objdump: the installer would lack the DLLs, so it gets no rules")
    return()
  endif()
  install(CODE "
    include(\"${PROJECT_SOURCE_DIR}/cmake/KrDeployWindows.cmake\")
    kr_deploy_windows(DESTINATION \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\"
                      OBJDUMP \"${KR_OBJDUMP}\"
                      STRIP \"${CMAKE_STRIP}\"
                      DIRECTORIES \"${KR_WINE_DLL_DIRS}\"
                      BINARIES \"${programs};${plugins}\")")
endfunction()
