/*
 * Runs one pick from a list of image paths. Show stores the callback and builds a button per file;
 * a row goes through Choose and a cancel through Cancel, both ending in Finish, which hides the
 * panel and sends the answer. The stored callback doubles as the mark that a pick is open, so a
 * second Show or destruction can still answer it.
 */
#include "characters/GalleryListPanel.h"

#include <filesystem>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/UiKit.h"

namespace characters {

void GalleryListPanel::Show(const std::vector<std::string>& files,
                            engine::GalleryPicker::Callback done) {
    if (m_done) Finish(std::nullopt);  // a list left open answers before the new one
    m_done = std::move(done);
    m_files.assign(files.begin(), files.begin() + std::min<size_t>(files.size(), kMaxRows));
    if (ListContent) {
        // Walks a copy of the child list, so destroying rows cannot disturb the loop.
        for (engine::Transform* row :
             std::vector<engine::Transform*>(ListContent->transform().children()))
            engine::Destroy(&row->gameObject());
        const float height = kRowHeight * static_cast<float>(m_files.size());
        if (auto* rt = ListContent->GetComponent<engine::RectTransform>()) rt->sizeDelta.y = height;
        engine::Ref<GalleryListPanel> self(this);
        for (size_t i = 0; i < m_files.size(); ++i) {
            const std::string label = std::filesystem::path(m_files[i]).filename().string();
            // Rows run downwards around the content's middle: 3 files give a height of 390 and y
            // of 130, 0 and -130.
            auto* b = shell::ui::TextButton(&*ListContent, "GalleryItem" + std::to_string(i), label,
                                            {0, height / 2 - kRowHeight * (i + 0.5f)},
                                            {820, kRowHeight - 16},
                                            shell::ui::ButtonStyle::Secondary, 40);
            const int index = static_cast<int>(i);
            b->onClick.Subscribe(*this, [self, index] {
                if (self) self->Choose(index);
            });
        }
    }
    if (EmptyText) EmptyText->gameObject().SetActive(m_files.empty());
    gameObject().SetActive(true);
}

void GalleryListPanel::Choose(int index) {
    if (index < 0 || index >= static_cast<int>(m_files.size())) {
        Cancel();
        return;
    }
    Finish(m_files[static_cast<size_t>(index)]);
}

void GalleryListPanel::Cancel() {
    Finish(std::nullopt);
}

void GalleryListPanel::Finish(std::optional<std::string> path) {
    // Emptied and hidden before the call, so a callback that calls Show again keeps its new list
    // open.
    engine::GalleryPicker::Callback done = std::move(m_done);
    m_done = nullptr;
    gameObject().SetActive(false);
    if (done) done(path);
}

void GalleryListPanel::OnDestroy() {
    engine::GalleryPicker::Callback done = std::move(m_done);
    m_done = nullptr;
    if (done) done(std::nullopt);
}

}  // namespace characters
