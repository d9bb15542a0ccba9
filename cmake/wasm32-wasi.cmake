# Compiles for WebAssembly (wasm32-wasi) with Debian's LLVM 22, wasi-libc and
# the wasm32 build of libc++ (tools/install-deps.sh web).
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}) # Platform/WASI.cmake
set(CMAKE_C_COMPILER clang-22)
set(CMAKE_CXX_COMPILER clang++-22)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# wasi-libc and libc++ put their headers under /usr/include/wasm32-wasi and
# their libraries under /usr/lib/wasm32-wasi, where the driver looks with this root.
set(CMAKE_SYSROOT /usr)
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The wasm32 libc++ is built without exceptions; nothing here throws, nor asks
# for a type at run time: without RTTI, the type_info classes and libc++abi's
# abort message, which prints through printf and stdio, stay out of the modules.
# The driver calls the target name deprecated, but the wasm32-wasip1 name would
# not find the headers and libraries where Debian installs them.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -fno-rtti -Wno-deprecated")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -Wl,--gc-sections -Wl,--strip-all")
# The native compiler that builds the generators the build runs (the icon).
set(KALVO_HOST_CXX c++ CACHE STRING "Native C++ compiler for build-time tools")
