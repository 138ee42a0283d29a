# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (posix threads variant, which
# GoogleTest's threading needs) and runs the built programs under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ROLLWISP_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ROLLWISP_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ROLLWISP_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ROLLWISP_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ROLLWISP_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static runtime: the programs then need only the system DLLs that Wine provides.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
