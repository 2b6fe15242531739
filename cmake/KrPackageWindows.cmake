# The Windows installer (NSIS) and the ZIP to run without installing: in bin/, kr.exe and
# kr-analyze.exe with the Qt DLLs and plugins they use, qt.conf and the MinGW runtime.
# Included by KrWindows.cmake, before KrPackage.cmake, which sets what every package shares and
# includes CPack.

set(CPACK_PACKAGE_FILE_NAME "${KR_WINDOWS_PACKAGE_NAME}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY kr)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY kr)
if(kr_with_ui)
  set(CPACK_PACKAGE_EXECUTABLES kr kr)  # the Start menu shortcut, with the program's icon
endif()
set(CPACK_GENERATOR NSIS ZIP)

# The installer's title and the Start menu folder.
set(CPACK_NSIS_PACKAGE_NAME kr)
set(CPACK_NSIS_DISPLAY_NAME kr)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# A 64-bit installer: it writes to the 64-bit registry and Program Files, and runs where
# 32-bit programs cannot.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY bin)
set(CPACK_NSIS_INSTALLED_ICON_NAME bin/kr.exe)
set(CPACK_NSIS_URL_INFO_ABOUT "${KR_HOMEPAGE}")
set(CPACK_NSIS_HELP_LINK "${KR_HOMEPAGE}")
if(KR_WINDOWS_ICON)
  set(CPACK_NSIS_MUI_ICON "${KR_WINDOWS_ICON}")
  set(CPACK_NSIS_MUI_UNIICON "${KR_WINDOWS_ICON}")
endif()

# Reads the imports of the programs for the deployment.
find_program(KR_OBJDUMP NAMES x86_64-w64-mingw32-objdump objdump)

# The install rules, once the programs exist.
function(kr_windows_install)
  # The plugins kr loads: the platform, the style of the native look, and the SVG icon
  # engine that draws its icons.
  set(plugins)
  foreach(plugin IN ITEMS platforms=Qt6::QWindowsIntegrationPlugin
                          styles=Qt6::QWindowsVistaStylePlugin
                          iconengines=Qt6::QSvgIconPlugin)
    string(REPLACE "=" ";" plugin "${plugin}")
    list(GET plugin 0 kind)
    list(GET plugin 1 target)
    if(TARGET ${target})
      install(FILES $<TARGET_FILE:${target}> DESTINATION bin/plugins/${kind})
      list(APPEND plugins "plugins/${kind}/$<TARGET_FILE_NAME:${target}>")
    endif()
  endforeach()

  # KrInstall.cmake installs the programs themselves; here they are named for the deployment.
  set(programs)
  foreach(program IN ITEMS kr kr-analyze)
    if(TARGET ${program})
      list(APPEND programs "$<TARGET_FILE_NAME:${program}>")
    endif()
  endforeach()

  # Qt's own texts for kr's languages, beside kr's: Qt's translations folder is
  # bin/translations under qt.conf's prefix.
  if(KR_QT_TRANSLATION_FILES)
    install(FILES ${KR_QT_TRANSLATION_FILES} DESTINATION bin/translations)
  endif()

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
