#pragma once
// Answers for the gallery and the camera given ahead of time by the automation runner
// (`pick PATH|none`, `photo PATH|none`) or a test. The next request takes the oldest answer;
// with none queued the platform's own chooser or camera is asked.
#include <deque>
#include <optional>
#include <string>

namespace engine {

class PickerAnswers {
  public:
    /// A queued answer: a path, or nullopt for "the user cancelled".
    using Answer = std::optional<std::string>;

    /// Queues the answer for the next gallery request.
    static void QueueGallery(Answer path);
    /// Queues the answer for the next take-a-picture request.
    static void QueueCamera(Answer path);
    /// Takes the oldest gallery answer; nullopt (the outer one) when nothing is queued.
    static std::optional<Answer> TakeGallery();
    static std::optional<Answer> TakeCamera();
    /// Forgets every queued answer.
    static void Clear();
};

}  // namespace engine
