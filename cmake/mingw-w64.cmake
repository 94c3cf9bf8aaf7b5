# Cross-builds kelvo6c.exe for 64-bit Windows with the MinGW-w64 toolchain of a Linux host:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# (Debian package g++-mingw-w64-x86-64). Tests are not built in a cross build.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KELVO_MINGW_PREFIX x86_64-w64-mingw32 CACHE STRING "Target triple of the MinGW-w64 tools")
set(CMAKE_C_COMPILER ${KELVO_MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${KELVO_MINGW_PREFIX}-g++)
set(CMAKE_RC_COMPILER ${KELVO_MINGW_PREFIX}-windres)
# The package's executable is stripped with the target's own strip.
set(CMAKE_STRIP ${KELVO_MINGW_PREFIX}-strip)

set(CMAKE_FIND_ROOT_PATH /usr/${KELVO_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
