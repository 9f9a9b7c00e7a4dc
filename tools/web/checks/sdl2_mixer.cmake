# emcc (Emscripten gcc/clang-like replacement + linker emulating GNU ld) 3.1.6 ()
# The configure checks' answers for this compiler (tools/web/libs.sh writes them).
