# Loaded after CMake's own rules for clang, whose position-independent flags (-fPIC, -fPIE,
# -pie) fit ELF, not a WASI program: one module, linked whole, that nothing relocates. wasm-ld
# takes no -pie, and code compiled position independent only goes through a table of
# addresses for nothing.
set(CMAKE_C_COMPILE_OPTIONS_PIC "")
set(CMAKE_C_COMPILE_OPTIONS_PIE "")
set(CMAKE_C_LINK_OPTIONS_PIE "")
set(CMAKE_C_LINK_OPTIONS_NO_PIE "")
