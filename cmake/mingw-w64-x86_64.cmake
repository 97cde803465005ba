# Cross build of the Windows program with Debian's mingw-w64 (x86_64, posix
# thread model). Static runtime and static zlib, so the .exe files need no DLL
# beyond the system's own; with wine installed, CTest runs the tests under it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
# The default win32 thread model of GCC 12 has no std::thread or std::mutex.
set(CMAKE_C_COMPILER   ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER  ${triple}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# No libstdc++-6, libgcc_s_seh-1 or libwinpthread-1 DLLs beside the programs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# FindZLIB takes libz.a, not the import library of zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)
find_program(WINE_PROGRAM wine)
if(WINE_PROGRAM)
  # Used by ctest and by gtest_discover_tests to run the .exe files.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_PROGRAM})
endif()
