/*
 * Lists cameras and opens one by name, from either the registered synthetic cameras or the
 * platform's real ones. A single synthetic camera hides the real ones from both List and Open, so
 * a listed name is looked up in the same set.
 */
#include "engine/services/CameraDevices.h"

#include "engine/Debug.h"
#include "engine/services/CameraSourceV4L2.h"
#include "engine/services/CameraSourceWeb.h"

namespace engine {
namespace {
// The webcams found under /dev; none in the browser build, which has no V4L2 (its cameras come
// from the browser instead).
std::vector<CameraSourceV4L2::Device> Webcams() {
#ifdef __EMSCRIPTEN__
    return {};
#else
    return CameraSourceV4L2::Enumerate();
#endif
}
}  // namespace
}  // namespace engine

namespace engine {
namespace {
// A function-local static, so cameras can be registered during static initialisation.
std::vector<SyntheticCameraSpec>& Synthetic() {
    static std::vector<SyntheticCameraSpec> s;
    return s;
}
}  // namespace

std::vector<CameraDeviceInfo> CameraDevices::List() {
    std::vector<CameraDeviceInfo> out;
    if (!Synthetic().empty()) {
        for (const auto& s : Synthetic()) out.push_back({s.name, s.isFrontFacing});
        return out;
    }
    for (const auto& d : Webcams()) out.push_back(d.info);
#ifdef __EMSCRIPTEN__
    for (const auto& c : CameraSourceWeb::Enumerate()) out.push_back(c);
#endif
    return out;
}

std::unique_ptr<CameraSource> CameraDevices::Open(const std::string& name) {
    // With synthetic cameras registered, an unknown name ends in the log line and null; real
    // cameras are not tried.
    if (!Synthetic().empty()) {
        for (const auto& s : Synthetic())
            if (s.name == name) return std::make_unique<CameraSourceSynthetic>(s);
    } else {
        // Names must match exactly and the first match wins, so when two cameras share a name only
        // the first can be opened.
        for (const auto& d : Webcams())
#ifndef __EMSCRIPTEN__
            if (d.info.name == name) return std::make_unique<CameraSourceV4L2>(d);
#else
            (void)d;
        for (const auto& c : CameraSourceWeb::Enumerate())
            if (c.name == name) return std::make_unique<CameraSourceWeb>(c);
#endif
    }
    Debug::Log("No camera named " + name);
    return nullptr;
}

void CameraDevices::AddSynthetic(SyntheticCameraSpec spec) {
    Synthetic().push_back(std::move(spec));
}
void CameraDevices::ClearSynthetic() {
    Synthetic().clear();
}

}  // namespace engine
