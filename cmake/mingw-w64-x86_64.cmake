# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (posix threads model not needed).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Wine runs the cross-compiled tests.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
# Programs carry the C and C++ runtimes inside, so that neither Windows nor Wine
# needs a DLL of the compiler.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# The native compiler that builds the generators the cross build runs on the
# build machine (the icon).
set(KALVO_HOST_CXX c++ CACHE STRING "Native C++ compiler for build-time tools")
