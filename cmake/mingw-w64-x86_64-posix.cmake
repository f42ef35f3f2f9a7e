# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 compilers, in their posix
# thread flavour: Qt and std::thread need it, the win32 flavour has no std::thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(lirovan_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${lirovan_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${lirovan_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${lirovan_mingw}-windres)

# Libraries and headers come from the MinGW sysroot and the folders given on top of it
# (the Qt built for Windows); programs run at build time come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${lirovan_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
