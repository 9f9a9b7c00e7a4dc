/*
 * Holds two first-in, first-out queues shared by the whole process, filled at the back by the
 * Queue methods and emptied from the front by the Take methods.
 */
#include "engine/services/PickerAnswers.h"

namespace engine {
namespace {
struct Queues {
    std::deque<PickerAnswers::Answer> gallery;
    std::deque<PickerAnswers::Answer> camera;
};
// Built on first use, so answers can be queued even during static initialisation.
Queues& Q() {
    static Queues q;
    return q;
}
// The outer optional tells an empty queue from a queued cancel, which comes back as an engaged
// optional holding nullopt.
std::optional<PickerAnswers::Answer> Pop(std::deque<PickerAnswers::Answer>& d) {
    if (d.empty()) return std::nullopt;
    PickerAnswers::Answer a = std::move(d.front());
    d.pop_front();
    return a;
}
}  // namespace

void PickerAnswers::QueueGallery(Answer path) {
    Q().gallery.push_back(std::move(path));
}
void PickerAnswers::QueueCamera(Answer path) {
    Q().camera.push_back(std::move(path));
}
std::optional<PickerAnswers::Answer> PickerAnswers::TakeGallery() {
    return Pop(Q().gallery);
}
std::optional<PickerAnswers::Answer> PickerAnswers::TakeCamera() {
    return Pop(Q().camera);
}
void PickerAnswers::Clear() {
    Q().gallery.clear();
    Q().camera.clear();
}

}  // namespace engine
