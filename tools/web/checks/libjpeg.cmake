# emcc (Emscripten gcc/clang-like replacement + linker emulating GNU ld) 3.1.6 ()
# The configure checks' answers for this compiler (tools/web/libs.sh writes them).
set(HAVE_BUILTIN_CTZL "1" CACHE INTERNAL "")
set(HAVE_STDDEF_H "1" CACHE INTERNAL "")
set(HAVE_STDINT_H "1" CACHE INTERNAL "")
set(HAVE_SYS_TYPES_H "1" CACHE INTERNAL "")
set(HAVE_VERSION_SCRIPT "1" CACHE INTERNAL "")
set(INLINE_WORKS "1" CACHE INTERNAL "")
