#pragma once
// A drop-down list: shows the selected option in captionText; a press opens a list of the
// options over the canvas, a tap on one selects it and closes the list (so does a press
// anywhere else). The open list shows at most maxVisibleRows rows and no more than fit on the
// canvas below the control (or above it, when there is more room there); it is clipped to
// that height, scrolls by dragging or with the mouse wheel, and opens scrolled so the
// selected option shows. A drag never selects. Selecting another option (by a player, or by a
// script through SelectOption) raises onValueChanged with its index. Public fields; the selection
// changes through SelectOption or SetValueWithoutNotify.
#include <string>
#include <utility>  // before Event.h, which uses std::exchange
#include <vector>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/OptionList.h"
#include "engine/Pressable.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

class Dropdown : public Component, public OptionList, public Pressable, public PointerHandler {
  public:
    std::vector<std::string> options;
    bool interactable = true;
    /// Shows the selected option's text (optional).
    Ref<Text> captionText;
    /// Raised with the new index when the selection changes.
    Event<int> onValueChanged;
    /// Height of one row of the open list in canvas units (0: the dropdown's own height).
    float itemHeight = 0;
    /// Most rows the open list shows at once; longer lists scroll.
    int maxVisibleRows = 8;

    Dropdown() = default;
    /// A copy starts with no listeners and closed.
    Dropdown(const Dropdown& o);

    int value() const { return m_value; }
    void SetValueWithoutNotify(int index);
    void AddOptions(const std::vector<std::string>& more);
    void ClearOptions();

    int optionCount() const override { return static_cast<int>(options.size()); }
    int selectedIndex() const override { return m_value; }
    /// Selects `index` (out of range: ignored with a log line) and closes the list.
    void SelectOption(int index) override;

    bool CanPress() const override { return interactable && isActiveAndEnabled(); }
    /// Opens the list, or closes it when open.
    void Press() override;
    void OnPointerClick(const PointerEvent&) override { Press(); }

    void Show();
    void Hide();
    bool expanded() const { return static_cast<bool>(m_list); }
    /// The open list's object (named "Dropdown List": the clipped, scrolling viewport), or
    /// null.
    GameObject* list() const { return m_list.get(); }
    /// The open list's row for option `index` (a child of the list's "Content"), or null.
    GameObject* item(int index) const;

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    void RefreshCaption();
    // Highlights the selected row and scrolls the open list just enough to show it.
    void RevealSelected();
    // Sizes and places the scroll handle from the content's offset.
    void PlaceHandle();
    int m_value = 0;
    Ref<GameObject> m_list;
    Ref<RectTransform> m_content;
    Ref<RectTransform> m_handle;
    std::vector<Ref<GameObject>> m_items;
    int m_shownValue = -1;  // the row highlighted in the open list
};

}  // namespace engine
