# Cross-building the 64-bit Windows program on Debian with mingw-w64's -posix
# compilers (their C++ library has std::thread and std::mutex; the -win32 ones
# do not). scripts/build-windows.sh builds the libraries with it too.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZB_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${ZB_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZB_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZB_MINGW_TRIPLE}-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)

# Libraries and headers come only from the cross sysroot and the prefixes
# given; programs (nasm, the packer) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${ZB_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The static SDL2 and libjpeg-turbo built for Windows, found like the sysroot's
# own libraries: ZB_WINDOWS_DEPS is their install prefix.
if(ZB_WINDOWS_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${ZB_WINDOWS_DEPS})
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZB_WINDOWS_DEPS)
