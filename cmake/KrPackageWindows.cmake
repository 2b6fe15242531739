# The Windows installer (NSIS) and the ZIP to run without installing: kr.exe, kr-analyze.exe,
# the Qt DLLs and plugins they use, qt.conf and the MinGW runtime, all in one folder.
# Included by KrWindows.cmake once the programs exist.

# The plugins kr loads: the platform, and the style of the native look.
set(kr_plugins)
foreach(plugin IN ITEMS platforms=Qt6::QWindowsIntegrationPlugin
                        styles=Qt6::QWindowsVistaStylePlugin)
  string(REPLACE "=" ";" plugin "${plugin}")
  list(GET plugin 0 kind)
  list(GET plugin 1 target)
  if(TARGET ${target})
    install(FILES $<TARGET_FILE:${target}> DESTINATION plugins/${kind})
    list(APPEND kr_plugins "plugins/${kind}/$<TARGET_FILE_NAME:${target}>")
  endif()
endforeach()

set(kr_programs)
foreach(program IN ITEMS kr kr-analyze)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION .)
    list(APPEND kr_programs "$<TARGET_FILE_NAME:${program}>")
  endif()
endforeach()

# Qt looks for its plugins beside the program, not where Qt was built.
file(WRITE ${PROJECT_BINARY_DIR}/qt.conf "[Paths]\nPrefix = .\nPlugins = plugins\n")
install(FILES ${PROJECT_BINARY_DIR}/qt.conf DESTINATION .)

find_program(KR_OBJDUMP NAMES ${CMAKE_CXX_COMPILER_TARGET}-objdump x86_64-w64-mingw32-objdump objdump
             HINTS ${CMAKE_FIND_ROOT_PATH}/bin REQUIRED)
install(CODE "
  include(\"${CMAKE_CURRENT_LIST_DIR}/KrDeployWindows.cmake\")
  kr_deploy_windows(DESTINATION \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\"
                    OBJDUMP \"${KR_OBJDUMP}\"
                    STRIP \"${CMAKE_STRIP}\"
                    DIRECTORIES \"${KR_WINE_DLL_DIRS}\"
                    BINARIES \"${kr_programs};${kr_plugins}\")")

set(CPACK_PACKAGE_NAME kr)
set(CPACK_PACKAGE_VENDOR "${KR_ORGANIZATION}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "The spells of both hands in a duel on the Kestrel Rock")
set(CPACK_PACKAGE_FILE_NAME "${KR_WINDOWS_PACKAGE_NAME}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY kr)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY kr)
if(TARGET kr)
  set(CPACK_PACKAGE_EXECUTABLES kr kr)  # the Start menu shortcut, with the program's icon
endif()
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_STRIP_FILES ON)

# The installer's title and the Start menu folder.
set(CPACK_NSIS_PACKAGE_NAME kr)
set(CPACK_NSIS_DISPLAY_NAME kr)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# A 64-bit installer: it writes to the 64-bit registry and Program Files, and runs where
# 32-bit programs cannot.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME kr.exe)
set(CPACK_NSIS_URL_INFO_ABOUT "https://${KR_HELP_HOST}/kr/kr.html")
set(CPACK_NSIS_HELP_LINK "https://${KR_HELP_HOST}/kr/kr.html")
if(KR_WINDOWS_ICON)
  set(CPACK_NSIS_MUI_ICON "${KR_WINDOWS_ICON}")
  set(CPACK_NSIS_MUI_UNIICON "${KR_WINDOWS_ICON}")
endif()
include(CPack)
