#include "engine/ui/Dropdown.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Dropdown::Dropdown(const Dropdown& o)
    : Component(o),
      OptionList(o),
      Pressable(o),
      PointerHandler(o),
      options(o.options),
      interactable(o.interactable),
      captionText(o.captionText),
      itemHeight(o.itemHeight),
      m_value(o.m_value) {}

void Dropdown::SetValueWithoutNotify(int index) {
    if (options.empty()) {
        m_value = 0;
    } else {
        m_value = Mathf::Clamp(index, 0, static_cast<int>(options.size()) - 1);
    }
    RefreshCaption();
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshCaption();
}

void Dropdown::ClearOptions() {
    options.clear();
    m_value = 0;
    RefreshCaption();
}

void Dropdown::SelectOption(int index) {
    if (index < 0 || index >= optionCount()) {
        Debug::Log("Dropdown " + name() + ": no option " + std::to_string(index));
        return;
    }
    Hide();
    if (index == m_value) return;
    m_value = index;
    RefreshCaption();
    onValueChanged.Invoke(index);
}

void Dropdown::Press() {
    if (!CanPress()) return;
    if (expanded())
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    if (expanded() || options.empty()) return;
    auto* self = GetComponent<RectTransform>();
    Canvas* canvas = GetComponentInParent<Canvas>();
    if (!self || !canvas) return;
    // The list hangs under the canvas root as its last child so that it draws over everything,
    // placed just below the dropdown.
    Transform& root = canvas->transform();
    Vec3 corners[4];
    self->GetWorldCorners(corners);
    Vec3 bl = root.InverseTransformPoint(corners[0]);
    Vec3 br = root.InverseTransformPoint(corners[3]);
    const float rowH = itemHeight > 0 ? itemHeight : self->rect().height;
    GameObject* list = gameObject().engine().CreateObject("Dropdown List", &root);
    auto* lrt = list->AddComponent<RectTransform>();
    lrt->pivot = {0, 1};
    lrt->anchoredPosition = {bl.x, bl.y};
    lrt->sizeDelta = {br.x - bl.x, rowH * optionCount()};
    list->AddComponent<Image>()->color = Color::Hex(0xF4F4F4);
    for (int i = 0; i < optionCount(); ++i) {
        GameObject* item = gameObject().engine().CreateObject(
            "Item " + std::to_string(i) + ": " + options[i], &list->transform());
        auto* irt = item->AddComponent<RectTransform>();
        irt->anchorMin = {0, 1};
        irt->anchorMax = {1, 1};
        irt->pivot = {0.5f, 1};
        irt->sizeDelta = {0, rowH};
        irt->anchoredPosition = {0, -rowH * i};
        item->AddComponent<Image>()->color = i == m_value ? Color::Hex(0xD0E4FF) : Color::white();
        auto* b = item->AddComponent<Button>();
        Ref<Dropdown> me(this);
        b->onClick.Subscribe(*this, [me, i] {
            if (me) me->SelectOption(i);
        });
        GameObject* label = gameObject().engine().CreateObject("Item Label", &item->transform());
        auto* trt = label->AddComponent<RectTransform>();
        trt->StretchToParent();
        trt->sizeDelta = {-rowH * 0.4f, 0};
        auto* t = label->AddComponent<Text>();
        t->text = options[i];
        t->fontSize = static_cast<int>(rowH * 0.5f);
        t->color = Color::Hex(0x222222);
        t->alignment = TextAnchor::MiddleLeft;
        if (captionText) {
            t->font = captionText->font;
            t->fontSize = captionText->fontSize;
        }
    }
    m_list = list;
}

void Dropdown::Hide() {
    if (m_list) Destroy(m_list.get());
    m_list.reset();
}

void Dropdown::RefreshCaption() {
    if (!captionText) return;
    std::string want = (m_value >= 0 && m_value < optionCount()) ? options[m_value] : "";
    if (captionText->text != want) captionText->text = want;
}

void Dropdown::Start() {
    RefreshCaption();
}
void Dropdown::LateUpdate() {
    RefreshCaption();
    if (!m_list) return;
    // A press that begins outside the open list and the dropdown closes the list.
    auto* self = GetComponent<RectTransform>();
    auto* listRect = m_list->GetComponent<RectTransform>();
    for (const Touch& t : Input::touches()) {
        if (t.phase != TouchPhase::Began) continue;
        bool inside = (self && self->ContainsWorldPoint(t.position)) ||
                      (listRect && listRect->ContainsWorldPoint(t.position));
        if (!inside) Hide();
    }
}
void Dropdown::OnDisable() {
    Hide();
}

}  // namespace engine
