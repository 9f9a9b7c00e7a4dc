#pragma once
// Finds faces in a photo, on this machine: dlib's frontal face detector (HOG features over an
// image pyramid with a linear classifier; built into the library, so no model file). It works
// on a grey copy whose longer side is at most kWorkSize pixels, so a 4000 x 4000 photo costs
// about what an 800 x 800 one does; faces smaller than about a tenth of that side are missed.
// It finds upright faces seen from the front (turned up to about 15 degrees).
//
// Why dlib: on one core, over six sample photos (a portrait, a cameraman, a cat, a coffee cup,
// a rocket, a motorbike; 300 to 740 pixels a side), it took 15-36 ms a photo against 30-100 ms
// for OpenCV's best cascade (LBP, "frontalface_improved") and 63-200 ms for its Haar cascades;
// all found the portrait's face and nothing in the others, but for one faint find of dlib's on
// a badge (confidence 0.06, under kMinScore). It comes with 14 Debian packages where OpenCV's
// object detection brings over a hundred. `bench_face` prints today's figures.
//
// Detect() is thread-safe (each thread keeps its own detector). FaceSearch runs it on a
// worker thread for a photo that is already on screen. Built without MUGLOO_FACE_DETECTION
// (the browser build) it finds no face, and FaceSearch is done when made.
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/Screen.h"
#include "engine/render/Bitmap.h"

namespace engine {

struct FaceBox {
    /// The face in the photo's pixels (x, y from the top-left; about brows to chin, ear to ear).
    Rect rect;
    /// The detector's confidence; higher is surer (0 is its own threshold).
    double score = 0;
};

class FaceDetector {
  public:
    /// Longer side, in pixels, of the copy the search runs on.
    static constexpr int kWorkSize = 800;
    /// Finds under this confidence are dropped: on photos they are patterns (badges, prints).
    static constexpr double kMinScore = 0.3;
    /// False in a build without a detector, where Detect() never finds a face.
    static bool available();

    /// Every face found, surest first.
    static std::vector<FaceBox> Detect(const Bitmap& photo);
    /// The face to frame: the largest of those found, the nearest the centre on a tie; nullopt
    /// when there is none.
    static std::optional<FaceBox> Main(const Bitmap& photo);
};

/// One search for the main face of a photo on a worker thread. Poll done() from the frame loop;
/// dropping the search waits for the worker, which never touches anything but its own copy.
class FaceSearch {
  public:
    explicit FaceSearch(std::shared_ptr<const Bitmap> photo);
    ~FaceSearch();
    FaceSearch(const FaceSearch&) = delete;
    FaceSearch& operator=(const FaceSearch&) = delete;

    bool done() const { return m_done.load(std::memory_order_acquire); }
    /// The main face once done() (nullopt before, or when there is none).
    std::optional<FaceBox> result() const;

  private:
    std::shared_ptr<const Bitmap> m_photo;
    std::optional<FaceBox> m_result;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

}  // namespace engine
