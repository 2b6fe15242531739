# 64-bit Windows with Debian's MinGW-w64 (posix thread model): the compilers and where the
# target's libraries and headers are, nothing of this project. Included by
# mingw-w64-x86_64.cmake; scripts/build-qt-mingw.sh builds Qt with it and ships it inside
# that Qt, whose own toolchain file then chain-loads it.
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
