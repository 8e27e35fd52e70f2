# A WASI program is one .wasm module, with no shared libraries; the flags of position
# independence, which CMake's rules for clang set later, are taken back in WASI-Clang-*.cmake.
set(WASI 1)
set_property(GLOBAL PROPERTY TARGET_SUPPORTS_SHARED_LIBS FALSE)
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
set(CMAKE_STATIC_LIBRARY_PREFIX lib)
set(CMAKE_STATIC_LIBRARY_SUFFIX .a)
