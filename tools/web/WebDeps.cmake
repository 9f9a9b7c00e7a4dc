# The browser build's dependencies: the libraries tools/web/libs.sh built for WebAssembly into
# MUGLOO_WEB_PREFIX, under the same target names the desktop build finds with pkg-config and
# find_package, so engine/ and the app link them unchanged. There is no librsvg (SVG art comes
# pre-rasterised, see tools/svgraster.cpp), no dlib (no face detection) and no OpenMP.
set(MUGLOO_WEB_PREFIX "" CACHE PATH "Where tools/web/libs.sh installed the web libraries")
if(NOT MUGLOO_WEB_PREFIX)
  message(FATAL_ERROR "MUGLOO_WEB_PREFIX is not set (tools/web.sh sets it)")
endif()
set(P "${MUGLOO_WEB_PREFIX}")

# mugloo_web_target(NAME INCLUDE_DIRS LIBS...): an imported interface target.
function(mugloo_web_target name includes)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

mugloo_web_target(PkgConfig::SDL2 "${P}/include/SDL2;${P}/include"
  ${P}/lib/libSDL2_ttf.a ${P}/lib/libSDL2_image.a ${P}/lib/libSDL2_mixer.a ${P}/lib/libSDL2.a
  ${P}/lib/libfreetype.a ${P}/lib/libpng16.a ${P}/lib/libjpeg.a ${P}/lib/libz.a)
mugloo_web_target(PkgConfig::RSVG "${P}/include")
mugloo_web_target(PkgConfig::EXIF "${P}/include" ${P}/lib/libexif.a)
mugloo_web_target(PkgConfig::PIXMAN "${P}/include/pixman-1" ${P}/lib/libpixman-1.a)
mugloo_web_target(PkgConfig::IMAGEQUANT "${P}/include" ${P}/lib/libimagequant.a)
mugloo_web_target(GIF::GIF "${P}/include" ${P}/lib/libgif.a)
mugloo_web_target(box2d::box2d "${P}/include" ${P}/lib/libbox2d.a)
# nlohmann-json is headers only: the system's copy serves, copied on its own (the rest of
# /usr/include is the desktop's and must stay out of sight).
find_path(MUGLOO_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY "${MUGLOO_JSON_INCLUDE}/nlohmann" DESTINATION "${CMAKE_BINARY_DIR}/web-include")
add_library(mugloo_web_json INTERFACE)
target_include_directories(mugloo_web_json SYSTEM INTERFACE "${CMAKE_BINARY_DIR}/web-include")
add_library(nlohmann_json::nlohmann_json ALIAS mugloo_web_json)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
unset(P)
