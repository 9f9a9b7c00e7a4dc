#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <cmath>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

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
      maxVisibleRows(o.maxVisibleRows),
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
    // placed just below the dropdown (or just above it when there is more room there).
    Transform& root = canvas->transform();
    Vec3 corners[4];
    self->GetWorldCorners(corners);
    Vec3 bl = root.InverseTransformPoint(corners[0]);
    Vec3 tl = root.InverseTransformPoint(corners[1]);
    Vec3 br = root.InverseTransformPoint(corners[3]);
    const float rowH = itemHeight > 0 ? itemHeight : std::max(self->rect().height, 1.0f);
    const int count = optionCount();
    const int want = std::clamp(maxVisibleRows, 1, count);
    // Rows that fit between the control and the canvas edge (the root is centred on its
    // origin); a canvas not laid out yet does not limit the list.
    int below = want, above = 0;
    if (auto* rootRect = canvas->GetComponent<RectTransform>()) {
        const float halfH = rootRect->rect().height * 0.5f;
        if (halfH > 0) {
            below = static_cast<int>(std::floor((bl.y + halfH) / rowH));
            above = static_cast<int>(std::floor((halfH - tl.y) / rowH));
        }
    }
    const bool up = below < want && above > below;
    const int rows = std::clamp(up ? above : below, 1, want);

    GameObject* list = gameObject().engine().CreateObject("Dropdown List", &root);
    auto* lrt = list->AddComponent<RectTransform>();
    lrt->pivot = {0, up ? 0.0f : 1.0f};
    lrt->anchoredPosition = up ? Vec2{tl.x, tl.y} : Vec2{bl.x, bl.y};
    lrt->sizeDelta = {br.x - bl.x, rowH * rows};
    list->AddComponent<Image>()->color = Color::Hex(0xF4F4F4);
    auto* mask = list->AddComponent<Mask>();
    mask->alphaMask = false;
    // Drags anywhere on the list (rows included) scroll it; the event system then cancels the
    // row's press, so a drag that ends over a row does not pick it.
    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->vertical = true;
    scroll->scrollSensitivity = rowH * 2;

    GameObject* content = gameObject().engine().CreateObject("Content", &list->transform());
    auto* crt = content->AddComponent<RectTransform>();
    crt->anchorMin = {0, 1};
    crt->anchorMax = {1, 1};
    crt->pivot = {0.5f, 1};
    crt->sizeDelta = {0, rowH * count};
    scroll->content = crt;

    m_items.clear();
    for (int i = 0; i < count; ++i) {
        GameObject* item = gameObject().engine().CreateObject(
            "Item " + std::to_string(i) + ": " + options[i], &content->transform());
        auto* irt = item->AddComponent<RectTransform>();
        irt->anchorMin = {0, 1};
        irt->anchorMax = {1, 1};
        irt->pivot = {0.5f, 1};
        irt->sizeDelta = {0, rowH};
        irt->anchoredPosition = {0, -rowH * i};
        item->AddComponent<Image>()->color = Color::white();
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
        m_items.emplace_back(item);
    }
    // Over the rows: a frame round the list and, when it scrolls, a handle at the right edge
    // showing which part of the list is in view. They take no presses.
    auto decor = [&](const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size,
                     Color color) {
        GameObject* go = gameObject().engine().CreateObject(name, &list->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->sizeDelta = size;
        auto* img = go->AddComponent<Image>();
        img->color = color;
        img->raycastTarget = false;
        return rt;
    };
    m_handle.reset();
    if (count > rows) {
        const float handleW = std::max(rowH * 0.16f, 6.0f);
        m_handle = decor("Scrollbar", {1, 1}, {1, 1}, {1, 1}, {handleW, rowH},
                         Color(0.17f, 0.14f, 0.25f, 0.55f));
        m_handle->anchoredPosition = {-handleW * 0.5f, 0};
    }
    const float line = std::max(rowH * 0.04f, 2.0f);
    const Color frame = Color::Hex(0x2B2340);
    decor("Frame Top", {0, 1}, {1, 1}, {0.5f, 1}, {0, line}, frame);
    decor("Frame Bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, line}, frame);
    decor("Frame Left", {0, 0}, {0, 1}, {0, 0.5f}, {line, 0}, frame);
    decor("Frame Right", {1, 0}, {1, 1}, {1, 0.5f}, {line, 0}, frame);

    m_list = list;
    m_content = crt;
    m_shownValue = -1;
    // Open with the selected row in the middle of the view where the ends allow, on a whole
    // row so that no row shows cut in half.
    const int first = std::clamp(m_value - (rows - 1) / 2, 0, count - rows);
    crt->anchoredPosition = {0, rowH * first};
    RevealSelected();
}

GameObject* Dropdown::item(int index) const {
    if (!m_list || index < 0 || index >= static_cast<int>(m_items.size())) return nullptr;
    return m_items[index].get();
}

void Dropdown::RevealSelected() {
    if (!m_list || !m_content) return;
    if (m_shownValue != m_value) {
        for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
            if (m_items[i])
                if (auto* img = m_items[i]->GetComponent<Image>())
                    img->color = i == m_value ? Color::Hex(0xD0E4FF) : Color::white();
        m_shownValue = m_value;
    }
    auto* view = m_list->GetComponent<RectTransform>();
    const float count = static_cast<float>(optionCount());
    if (!view || count <= 0) return;
    // Content offset y is how far its top sits above the view's top; the selected row spans
    // [rowH * v, rowH * (v + 1)] below the content's top.
    const float viewH = view->rect().height;
    const float rowH = m_content->sizeDelta.y / count;
    float y = m_content->anchoredPosition.y;
    const float top = rowH * m_value, bottom = top + rowH;
    if (top < y) y = top;
    if (bottom > y + viewH) y = bottom - viewH;
    y = std::clamp(y, 0.0f, std::max(0.0f, rowH * count - viewH));
    if (y != m_content->anchoredPosition.y) {
        m_content->anchoredPosition = {m_content->anchoredPosition.x, y};
        m_content->ApplyLayout();
    }
    PlaceHandle();
}

void Dropdown::PlaceHandle() {
    if (!m_list || !m_content || !m_handle) return;
    auto* view = m_list->GetComponent<RectTransform>();
    if (!view) return;
    // The handle's share of the track is the view's share of the list; it travels the track as
    // the content's top travels from the view's top to its furthest scroll.
    const float viewH = view->rect().height, contentH = m_content->sizeDelta.y;
    if (contentH <= viewH || viewH <= 0) return;
    const float h = std::clamp(viewH * viewH / contentH,
                               std::min(viewH, std::max(m_handle->sizeDelta.x * 5, 30.0f)), viewH);
    const float t = Mathf::Clamp01(m_content->anchoredPosition.y / (contentH - viewH));
    m_handle->sizeDelta = {m_handle->sizeDelta.x, h};
    m_handle->anchoredPosition = {m_handle->anchoredPosition.x, -t * (viewH - h)};
}

void Dropdown::Hide() {
    if (m_list) Destroy(m_list.get());
    m_list.reset();
    m_content.reset();
    m_handle.reset();
    m_items.clear();
    m_shownValue = -1;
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
    // The selection may change while the list is open (SetValueWithoutNotify): keep it shown.
    if (m_shownValue != m_value) RevealSelected();
    PlaceHandle();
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
