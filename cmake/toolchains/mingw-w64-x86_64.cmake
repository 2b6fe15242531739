# 64-bit Windows with Debian's MinGW-w64 (posix thread model); the programs and tests run
# under Wine. For the Qt program, load the Qt toolchain file of the Windows Qt and have it
# chain-load this one (QT_CHAINLOAD_TOOLCHAIN_FILE), see scripts/check-windows.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(KR_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER /usr/bin/${KR_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER /usr/bin/${KR_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER /usr/bin/${KR_MINGW_PREFIX}-windres)
set(CMAKE_AR /usr/bin/${KR_MINGW_PREFIX}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/${KR_MINGW_PREFIX}-ranlib CACHE FILEPATH "")

# Libraries and headers of the target only; programs (moc, rcc, wine) from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KR_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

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
