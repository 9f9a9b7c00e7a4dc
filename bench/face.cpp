// bench_face: face detection on one core, as the framing screen runs it on a new photo.
//   bench_face [PHOTO]   (default: the astronaut portrait from tools/test-photos.sh)
// Pins itself to one CPU, then prints the median time of FaceDetector::Main on the photo at
// 512 x 512 and scaled up to 4000 x 4000 (the search works on a copy of at most 800 pixels a
// side, so the big photo costs the scaling plus about the same search).
#include <sched.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "engine/render/Bitmap.h"
#include "engine/vision/FaceDetector.h"
#include "tests/support/TestPhotos.h"

int main(int argc, char** argv) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(0, &one);
    sched_setaffinity(0, sizeof(one), &one);
    const std::string path = argc > 1 ? argv[1] : mugloo_test::TestPhoto("astronaut.png");
    auto photo = engine::Bitmap::Load(path);
    if (!photo) {
        std::fprintf(stderr, "cannot read %s (run tools/test-photos.sh)\n", path.c_str());
        return 1;
    }
    for (int side : {512, 4000}) {
        const engine::Bitmap b = photo->Resized(side, side);
        std::vector<double> ms;
        size_t found = 0;
        for (int i = 0; i < (side > 1000 ? 5 : 15); ++i)
            ms.push_back(bench::TimeMs([&] { found = engine::FaceDetector::Main(b) ? 1 : 0; }));
        std::printf("face detection %dx%d on one core: %.1f ms median, face %s\n", side, side,
                    bench::Median(ms), found ? "found" : "not found");
    }
    return 0;
}
