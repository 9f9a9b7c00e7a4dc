// svgraster: rasterises the SVG art for builds that cannot draw SVG themselves (the browser
// build). Usage: svgraster ASSETS_DIR OUT_DIR [SCALE [MAX_SIDE]]
// Each ASSETS_DIR/REL.svg becomes OUT_DIR/REL.svg.png at SCALE times its natural size (2 by
// default; a longer side above MAX_SIDE, 2048 by default, is scaled down to it), and
// OUT_DIR/svg-rasters.json lists every one's natural size: {"REL.svg": [width, height]}.
// The app scales those rasters to the sizes it asks for (engine/render/Bitmap.cpp).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/render/Bitmap.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: svgraster ASSETS_DIR OUT_DIR [SCALE [MAX_SIDE]]\n");
        return 64;
    }
    const fs::path in = argv[1], out = argv[2];
    const double scale = argc > 3 ? std::atof(argv[3]) : 2.0;
    const int maxSide = argc > 4 ? std::atoi(argv[4]) : 2048;
    if (!(scale > 0 && scale <= 8) || maxSide < 16) {
        std::fprintf(stderr, "svgraster: bad SCALE or MAX_SIDE\n");
        return 64;
    }
    std::error_code ec;
    if (!fs::is_directory(in, ec)) {
        std::fprintf(stderr, "svgraster: %s is not a folder\n", argv[1]);
        return 64;
    }
    nlohmann::ordered_json sizes = nlohmann::ordered_json::object();
    int failed = 0, done = 0;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(in, ec))
        if (e.is_regular_file() && e.path().extension() == ".svg") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        const std::string rel = fs::relative(f, in).generic_string();
        auto size = engine::Bitmap::SvgSize(f.string());
        if (!size) {
            std::fprintf(stderr, "svgraster: cannot read %s\n", rel.c_str());
            ++failed;
            continue;
        }
        double k = scale;
        const double longer = std::max(size->first, size->second);
        if (longer * k > maxSide) k = maxSide / longer;
        const int w = std::max(1, static_cast<int>(size->first * k + 0.5));
        const int h = std::max(1, static_cast<int>(size->second * k + 0.5));
        auto bmp = engine::Bitmap::LoadSvg(f.string(), w, h);
        const fs::path target = out / (rel + ".png");
        if (!bmp || !engine::Files::CreateDirectories(target.parent_path().string()) ||
            !bmp->SavePng(target.string())) {
            std::fprintf(stderr, "svgraster: cannot rasterise %s\n", rel.c_str());
            ++failed;
            continue;
        }
        sizes[rel] = {size->first, size->second};
        ++done;
    }
    if (!engine::Files::WriteAtomic((out / "svg-rasters.json").string(), sizes.dump(1))) {
        std::fprintf(stderr, "svgraster: cannot write the list\n");
        return 1;
    }
    std::printf("svgraster: %d SVG files rasterised into %s\n", done, argv[2]);
    return failed ? 1 : 0;
}
