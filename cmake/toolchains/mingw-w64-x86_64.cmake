# 64-bit Windows with Debian's MinGW-w64 (posix thread model); the programs and tests run
# under Wine. For the Qt program, load the Qt toolchain file of the Windows Qt and have it
# chain-load this one (QT_CHAINLOAD_TOOLCHAIN_FILE), see scripts/check-windows.sh.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64-compilers.cmake)

# Wine's 64-bit loader: its place differs between releases and it is often not on the PATH.
if(NOT KR_WINE_LOADER)
  foreach(candidate /usr/lib/wine/wine64 /usr/lib/x86_64-linux-gnu/wine/wine64
                    /usr/libexec/wine/wine64 /opt/wine-stable/bin/wine64 /usr/bin/wine64)
    if(EXISTS "${candidate}")
      set(KR_WINE_LOADER "${candidate}")
      break()
    endif()
  endforeach()
endif()
if(KR_WINE_LOADER)
  # Kept for try_compile and for the build's own scripts.
  set(KR_WINE_LOADER "${KR_WINE_LOADER}" CACHE FILEPATH "Wine's 64-bit loader")
  get_filename_component(kr_wine_run "${CMAKE_CURRENT_LIST_DIR}/../wine-run.sh" ABSOLUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${kr_wine_run};${KR_WINE_LOADER}")
else()
  message(WARNING "No Wine 64-bit loader (package wine64): the tests cannot run")
endif()
