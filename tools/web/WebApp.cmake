# The browser build's program (included by the top CMakeLists.txt under Emscripten): mugloo.js,
# mugloo.wasm and mugloo.data (the assets at /assets, SVG art as PNG rasters) next to
# index.html. MUGLOO_WEB_ASSETS is the staged assets folder tools/web.sh prepares.
set(MUGLOO_WEB_ASSETS "" CACHE PATH "Staged assets for the browser build (tools/web.sh)")
set(web "${CMAKE_SOURCE_DIR}/engine/platform")
# SVG art comes as rasters made at build time (engine/render/Bitmap.cpp).
target_compile_definitions(mugloo_engine_render PUBLIC MUGLOO_SVG_RASTERS=1)
target_link_options(mugloo PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sMAXIMUM_MEMORY=2147483648
  -sTOTAL_STACK=1048576
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,UTF8ToString,allocateUTF8
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sENVIRONMENT=web -lidbfs.js
  --js-library ${web}/WebLibrary.js --pre-js ${web}/WebPre.js
  "--preload-file=${MUGLOO_WEB_ASSETS}@/assets")
set_target_properties(mugloo PROPERTIES LINK_DEPENDS
  "${web}/WebLibrary.js;${web}/WebPre.js;${MUGLOO_WEB_ASSETS}/svg-rasters.json")
