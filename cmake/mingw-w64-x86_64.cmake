# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads).
# The libraries built for Windows (Qt, zlib, libpng, libharu, libxlsxwriter)
# live under one prefix, named by VARCANTO_WINDOWS_PREFIX in the environment;
# they and the compiler's own folder are the only places searched for them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VARCANTO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VARCANTO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VARCANTO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VARCANTO_MINGW_TRIPLE}-windres)
set(CMAKE_AR /usr/bin/${VARCANTO_MINGW_TRIPLE}-ar)
set(CMAKE_RANLIB /usr/bin/${VARCANTO_MINGW_TRIPLE}-ranlib)

set(CMAKE_FIND_ROOT_PATH /usr/${VARCANTO_MINGW_TRIPLE})
if(DEFINED ENV{VARCANTO_WINDOWS_PREFIX})
  list(APPEND CMAKE_FIND_ROOT_PATH $ENV{VARCANTO_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
