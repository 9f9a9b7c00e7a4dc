/*
 * Finds faces by shrinking the photo, turning it grey, running dlib on it and scaling the hits
 * back to photo pixels. Main picks one face from Detect's list, and FaceSearch runs Main on a
 * worker thread, handing over the result through an atomic flag.
 */
#include "engine/vision/FaceDetector.h"

#ifdef MUGLOO_FACE_DETECTION
#include <dlib/image_processing/frontal_face_detector.h>
#endif

#include <algorithm>
#include <cmath>

#include "engine/platform/Platform.h"

namespace engine {

bool FaceDetector::available() {
#ifdef MUGLOO_FACE_DETECTION
    return true;
#else
    return false;
#endif
}

std::vector<FaceBox> FaceDetector::Detect(const Bitmap& photo) {
    // Widening to size_t first keeps the product from overflowing int; a pixel buffer shorter than
    // the stated size counts as no photo.
    if (photo.empty() || photo.rgba.size() < static_cast<size_t>(photo.width) * photo.height * 4)
        return {};
#ifndef MUGLOO_FACE_DETECTION
    // Built without a detector (the browser build): no face is found, photos are framed
    // from their centre.
    return {};
#else
    const int longer = std::max(photo.width, photo.height);
    // A 4000 x 3000 photo gets scale 0.2 and is searched at 800 x 600; smaller photos are never
    // enlarged.
    const double scale = longer > kWorkSize ? static_cast<double>(kWorkSize) / longer : 1.0;
    const Bitmap* work = &photo;
    Bitmap small;
    if (scale < 1.0) {
        small = photo.Resized(std::max(1, static_cast<int>(std::lround(photo.width * scale))),
                              std::max(1, static_cast<int>(std::lround(photo.height * scale))));
        work = &small;
    }
    dlib::array2d<unsigned char> grey(work->height, work->width);
    for (int y = 0; y < work->height; ++y)
        for (int x = 0; x < work->width; ++x) {
            const uint8_t* p = work->At(x, y);
            // The weights add up to 256, so the shift by 8 divides them out and white stays 255.
            grey[y][x] = static_cast<unsigned char>((p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8);
        }
    // Built once per thread and then reused, so concurrent calls share no detector state.
    thread_local dlib::frontal_face_detector detector = dlib::get_frontal_face_detector();
    std::vector<dlib::rect_detection> found;
    detector(grey, found, 0.0);
    // Back to the photo's pixels (the copy may be a little off the exact scale by rounding).
    const double sx = static_cast<double>(photo.width) / work->width;
    const double sy = static_cast<double>(photo.height) / work->height;
    std::vector<FaceBox> faces;
    for (const auto& d : found) {
        if (d.detection_confidence < kMinScore) continue;
        FaceBox f;
        f.rect = {static_cast<float>(d.rect.left() * sx), static_cast<float>(d.rect.top() * sy),
                  static_cast<float>(d.rect.width() * sx), static_cast<float>(d.rect.height() * sy)};
        f.score = d.detection_confidence;
        faces.push_back(f);
    }
    std::sort(faces.begin(), faces.end(),
              [](const FaceBox& a, const FaceBox& b) { return a.score > b.score; });
    return faces;
#endif
}

std::optional<FaceBox> FaceDetector::Main(const Bitmap& photo) {
    const auto faces = Detect(photo);
    if (faces.empty()) return std::nullopt;
    auto offCentre = [&](const FaceBox& f) {
        const float dx = f.rect.x + f.rect.width / 2 - photo.width / 2.0f;
        const float dy = f.rect.y + f.rect.height / 2 - photo.height / 2.0f;
        return dx * dx + dy * dy;
    };
    return *std::min_element(faces.begin(), faces.end(), [&](const FaceBox& a, const FaceBox& b) {
        const float areaA = a.rect.width * a.rect.height, areaB = b.rect.width * b.rect.height;
        // Areas within 5% of the larger count as equal: 10000 against 9600 is decided by distance
        // from the centre, 10000 against 9000 by size.
        if (std::fabs(areaA - areaB) > 0.05f * std::max(areaA, areaB)) return areaA > areaB;
        return offCentre(a) < offCentre(b);
    });
}

FaceSearch::FaceSearch(std::shared_ptr<const Bitmap> photo) : m_photo(std::move(photo)) {
    m_thread = platform::StartThread([this] {
        try {
            if (m_photo) m_result = FaceDetector::Main(*m_photo);
        } catch (...) {
            m_result.reset();  // a failed search finds nothing
        }
        // Must come after the last write to m_result: this release pairs with the acquire in
        // done(), so a reader that sees true also sees the finished result.
        m_done.store(true, std::memory_order_release);
    });
}

FaceSearch::~FaceSearch() {
    // The worker uses this object's members, so they must outlive it.
    if (m_thread.joinable()) m_thread.join();
}

std::optional<FaceBox> FaceSearch::result() const {
    if (!done()) return std::nullopt;
    return m_result;
}

}  // namespace engine
