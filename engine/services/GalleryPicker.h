#pragma once
// The gallery: lets the user choose one image file and hands back its path, or none.
//
// On the desktop the choice comes, in this order, from an answer queued by the automation
// runner or a test (PickerAnswers), from the desktop's file chooser (zenity, started with an
// argument list and never through a shell) when it is installed and a display exists, or
// from the app's own list of the images in the pictures folder. The answer always arrives
// later, on the main thread, during a frame: never inside the PickImage call itself, so a
// caller that may be destroyed meanwhile captures an engine::Ref to itself. In the browser
// build the answer comes from a queued answer or else the browser's file input
// (engine/platform/Platform.h), the picture copied into the app's memory.
//
// The picker is a component on a persistent object "GalleryPicker" that Get() makes on
// first use; its Update hands out the answers.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

/// What the platform says about access to the camera or the pictures; only logged.
enum class PickerPermission { Denied, Granted, ShouldAsk };

/// "Denied", "Granted" or "ShouldAsk".
const char* PermissionName(PickerPermission p);

class GalleryPicker : public Component {
  public:
    /// Receives the chosen file's path, or nullopt when the user cancelled or nothing was found.
    using Callback = std::function<void(const std::optional<std::string>& path)>;
    /// Shows an in-app list of `files` and calls `done` with the choice (or nullopt).
    using InAppChooser = std::function<void(const std::vector<std::string>& files, Callback done)>;

    GalleryPicker() = default;
    GalleryPicker(const GalleryPicker&) = delete;
    ~GalleryPicker() override;

    /// The current engine's picker, made on first use.
    static GalleryPicker& Get();

    /// Asks for one image. `title` names the chooser's window ("" for the default),
    /// `mimeType` is "image/*" or a type such as "image/png". `done` runs on a later frame.
    /// A request while another is open is answered with nullopt at once (next frame).
    PickerPermission PickImage(Callback done, const std::string& title = "",
                               const std::string& mimeType = "image/*");
    /// True while a chooser is open.
    bool busy() const { return m_busy; }

    /// Whether the desktop chooser is only tried when a display is set (tests turn this off).
    void SetNeedsDisplay(bool needs) { m_needsDisplay = needs; }
    /// Replaces the in-app list (the scene that can show one sets it; {} removes it).
    void SetInAppChooser(InAppChooser chooser) { m_inApp = std::move(chooser); }
    /// The desktop chooser program: "zenity" (searched on PATH) unless set; "" disables it.
    void SetChooserProgram(std::string program) { m_program = std::move(program); }
    const std::string& chooserProgram() const { return m_program; }

    /// The image files (png, jpg, jpeg, bmp, gif, webp, tif, tiff by extension, any case)
    /// directly inside `dir`, sorted by name, as full paths.
    static std::vector<std::string> ListImages(const std::string& dir);
    /// The argument list the desktop chooser is started with (argv[0] included).
    static std::vector<std::string> ChooserArguments(const std::string& program,
                                                     const std::string& title,
                                                     const std::string& mimeType);
    /// Full path of `program` found on PATH (or itself when it contains '/' and is
    /// executable), or "" when it cannot be run.
    static std::string FindProgram(const std::string& program);

    void Update() override;
    void OnDestroy() override;

  private:
    void Deliver(Callback done, std::optional<std::string> path);
    bool StartChooser(const std::string& title, const std::string& mimeType);
    void PollChooser();
    void FinishChooser(int status);

    struct Pending {
        Callback done;
        std::optional<std::string> path;
    };
    std::vector<Pending> m_ready;  // answers to hand out on the next frame
    Callback m_waiting;            // the request the chooser process answers
    std::string m_program = "zenity";
    InAppChooser m_inApp;
    bool m_busy = false;
    bool m_needsDisplay = true;
    int m_pid = -1;
    int m_pipe = -1;
    std::string m_output;
};

}  // namespace engine
