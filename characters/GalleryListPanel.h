#pragma once
// The app's own picture list, used by the gallery when the desktop has no file chooser: one
// button per image in the pictures folder (scrolling), and a cancel button.
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/services/GalleryPicker.h"

namespace engine {
class Text;
}

namespace characters {

class GalleryListPanel : public engine::Component {
  public:
    /// Rows are made under this object (a scroll view's content).
    engine::Ref<engine::GameObject> ListContent;
    /// Shown instead of rows when there are no pictures.
    engine::Ref<engine::Text> EmptyText;
    /// The most rows shown.
    static constexpr int kMaxRows = 60;
    static constexpr float kRowHeight = 130;

    /// Shows the panel listing `files`; `done` gets the chosen path or nullopt (cancel).
    void Show(const std::vector<std::string>& files, engine::GalleryPicker::Callback done);
    /// Picks row `index`; out of range counts as a cancel.
    void Choose(int index);
    void Cancel();
    bool open() const { return static_cast<bool>(m_done); }

    /// Leaving the scene with the list open answers "cancelled", so the gallery is free again.
    void OnDestroy() override;

  private:
    void Finish(std::optional<std::string> path);
    engine::GalleryPicker::Callback m_done;
    std::vector<std::string> m_files;
};

}  // namespace characters
