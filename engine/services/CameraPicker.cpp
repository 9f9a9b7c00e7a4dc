/*
 * Turns a photo request into a file path handed to a callback. TakePicture either queues an answer
 * at once or starts a camera and parks the callback in m_waiting. Update then polls that camera,
 * saves its first picture and, through Finish, moves the callback to m_ready. Callbacks run from
 * the end of Update, so TakePicture never calls back into its caller.
 */
#include "engine/services/CameraPicker.h"

#include <chrono>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/services/CameraDevices.h"
#include "engine/services/PickerAnswers.h"

namespace engine {

// Objects already marked for destruction are passed over, so a new host is made rather than
// handing out a dying picker.
CameraPicker& CameraPicker::Get() {
    Engine& e = Engine::Get();
    for (auto& o : e.objects())
        if (o && !o->destroyRequested() && o->name == "CameraPicker")
            if (auto* p = o->GetComponent<CameraPicker>()) return *p;
    GameObject* host = e.CreateObject("CameraPicker");
    e.DontDestroyOnLoad(host);
    return *host->AddComponent<CameraPicker>();
}

CameraPicker::~CameraPicker() {
    OnDestroy();
}

PickerPermission CameraPicker::TakePicture(Callback done, int maxSize) {
    if (m_waiting) {
        Debug::Log("Camera is already taking a picture");
        m_ready.push_back({std::move(done), std::nullopt});
        return PickerPermission::Granted;
    }
    m_noCamera = false;
    if (auto answer = PickerAnswers::TakeCamera()) {
        m_ready.push_back({std::move(done), *answer});
        return PickerPermission::Granted;
    }
    auto devices = CameraDevices::List();
    // The source is polled from Update; nothing here waits for a picture.
    if (!devices.empty()) m_source = CameraDevices::Open(devices.front().name);
    if (!m_source || !m_source->Start()) {
        m_source.reset();
        Debug::Log("No camera available");
        m_noCamera = true;
        m_ready.push_back({std::move(done), std::nullopt});
        // Denied means a camera is listed but could not be opened or started; an empty list still
        // gives Granted.
        return devices.empty() ? PickerPermission::Granted : PickerPermission::Denied;
    }
    m_waiting = std::move(done);
    m_maxSize = maxSize;
    m_waited = 0;
    return PickerPermission::Granted;
}

void CameraPicker::Finish(std::optional<std::string> path) {
    if (m_source) m_source->Stop();
    m_source.reset();
    Callback done = std::move(m_waiting);
    // A moved-from std::function has an unspecified value, so it is cleared explicitly; busy() and
    // Update test it.
    m_waiting = nullptr;
    m_ready.push_back({std::move(done), std::move(path)});
}

void CameraPicker::Update() {
    if (m_waiting && m_source) {
        Bitmap b;
        if (m_source->Poll(b) && !b.empty()) {
            if (m_maxSize > 0) b = b.LimitedTo(m_maxSize);
            auto now = std::chrono::system_clock::now().time_since_epoch();
            long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
            std::string path =
                Application::persistentDataPath() + "/camera/photo_" + std::to_string(ms) + ".png";
            if (b.SavePng(path)) {
                Finish(path);
            } else {
                Debug::Log("Camera: could not save the picture to " + path);
                Finish(std::nullopt);
            }
        } else if (++m_waited > timeoutFrames || !m_source->running()) {
            Debug::Log("Camera gave no picture");
            Finish(std::nullopt);
        }
    }
    if (m_ready.empty()) return;
    std::vector<Ready> ready;
    // Swapping first lets a callback call TakePicture: its new entry goes into m_ready, not into
    // the vector being walked.
    ready.swap(m_ready);
    for (Ready& r : ready)
        if (r.done) r.done(r.path);
}

void CameraPicker::OnDestroy() {
    if (m_source) m_source->Stop();
    m_source.reset();
    m_waiting = nullptr;
    m_ready.clear();
}

}  // namespace engine
