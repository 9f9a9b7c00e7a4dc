/*
 * Builds menu and HUD widgets as objects under a given parent. A typical builder makes an object,
 * places its rect with Rect, adds an image, text or button, and returns the component the caller
 * will most likely adjust. The larger widgets reuse the smaller: TextPill and Counter start from
 * Pill, which calls Group and then Anchor, and they put their Label inside it. Stretchable art
 * goes through SlicedSprite, which fits the borders to the loaded texture. The builders keep no
 * state between calls.
 */
#include "shell/UiKit.h"

#include "engine/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace shell::ui {
namespace {
// Reuses a RectTransform the object already has, so calling it again moves and resizes the rect
// without adding a second one. Anchors are left as they are; Anchor changes those.
RectTransform* Rect(GameObject* o, Vec2 pos, Vec2 size) {
    auto* rt = o->GetComponent<RectTransform>();
    if (!rt) rt = o->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

// UI art is drawn for the 1080x1920 reference at one unit per pixel.
SpritePtr UiSprite(const std::string& asset) {
    return Sprite::Load(asset, 100, 0, 1.5f);
}

// Borders come in canvas units, in the order left, bottom, right, top, and are stored in texture
// pixels, so the art is cut at the same place whatever resolution it was loaded at.
SpritePtr SlicedSprite(const std::string& asset, float left, float bottom, float right, float top) {
    SpritePtr s = UiSprite(asset);
    // A null sprite is returned as it is, and the builders assign it to their image without a
    // check of their own.
    if (s) {
        // At 150 pixels per unit the scale is 1.5 and a border of 90 becomes 135 texture pixels;
        // at 100 it stays 90.
        const float scale = s->pixelsPerUnit / 100.0f;  // texture pixels per canvas unit
        s->borderLeft = left * scale;
        s->borderBottom = bottom * scale;
        s->borderRight = right * scale;
        s->borderTop = top * scale;
    }
    return s;
}
SpritePtr SlicedSprite(const std::string& asset, float border) {
    return SlicedSprite(asset, border, border, border, border);
}
}  // namespace

GameObject* Canvas(const std::string& name, int order, Vec2 reference) {
    GameObject* o = NewObject(name);
    // The engine:: is needed because inside this namespace plain Canvas means this function.
    auto* c = o->AddComponent<engine::Canvas>();
    c->sortingOrder = order;
    c->referenceResolution = reference;
    c->matchWidthOrHeight = 0.5f;
    // Phones come in many shapes: the whole reference layout stays on screen.
    c->fitReferenceInside = true;
    o->AddComponent<RectTransform>();
    return o;
}

// Adds no Image, so the group itself draws nothing. The parent is dereferenced at once, here and
// in the other builders that take one, so it must not be null.
GameObject* Group(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
    GameObject* o = NewObject(name, &parent->transform());
    Rect(o, pos, size);
    return o;
}

GameObject* Fill(GameObject* parent, const std::string& name, Color color) {
    GameObject* o = NewObject(name, &parent->transform());
    auto* rt = Rect(o, {}, {});
    rt->StretchToParent();
    // With alpha 0, the default, no Image is added and the object is a bare container. TileButton,
    // in contrast, keeps a clear Image because it needs something to press.
    if (color.a > 0) {
        auto* img = o->AddComponent<Image>();
        img->color = color;
    }
    return o;
}

Image* Picture(GameObject* parent, const std::string& name, const std::string& asset, Vec2 pos,
               Vec2 size) {
    GameObject* o = NewObject(name, &parent->transform());
    Rect(o, pos, size);
    auto* img = o->AddComponent<Image>();
    img->sprite = UiSprite(asset);
    img->preserveAspect = true;
    // Pictures do not take presses, so one laid over a button, as in TileButton, leaves the press
    // to the object behind it.
    img->raycastTarget = false;
    return img;
}

Image* Card(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, Color tint) {
    GameObject* o = NewObject(name, &parent->transform());
    Rect(o, pos, size);
    auto* img = o->AddComponent<Image>();
    img->sprite = SlicedSprite("ui/panel.svg", 90);
    // The corners keep their 90 units while the middle stretches, so a card needs at least 180
    // units each way to hold both borders.
    img->type = Image::Type::Sliced;
    img->color = tint;
    return img;
}

Image* Bubble(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
    GameObject* o = NewObject(name, &parent->transform());
    Rect(o, pos, size);
    auto* img = o->AddComponent<Image>();
    // The left and bottom borders are the larger ones because the tail is in that corner, which
    // slicing leaves unstretched.
    img->sprite = SlicedSprite("ui/speech_bubble.svg", 180, 76, 60, 56);
    img->type = Image::Type::Sliced;
    img->raycastTarget = false;
    return img;
}

Image* Pill(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* o = Group(parent, name, {}, size);
    // Group has already added the rect that Anchor needs, and its zero position is replaced here
    // by the offset from the anchor point.
    Anchor(o, anchor, pos);
    auto* img = o->AddComponent<Image>();
    img->sprite = SlicedSprite("ui/score_pill.svg", 56);
    img->type = Image::Type::Sliced;
    img->raycastTarget = false;
    return img;
}

LabelledPill TextPill(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                      const std::string& textName, const std::string& text, int fontSize,
                      Vec2 textSize) {
    LabelledPill c;
    c.pill = Pill(parent, name, anchor, pos, size);
    // The label is a child of the pill, so it moves with it, and {0, 0} is the pill's centre.
    c.text =
        Label(&c.pill->gameObject(), textName, text, fontSize, {0, 0}, textSize, colors::white);
    return c;
}

LabelledPill Counter(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                     const std::string& iconName, const std::string& iconAsset,
                     const std::string& textName, const std::string& text,
                     const CounterLayout& layout) {
    LabelledPill c;
    c.pill = Pill(parent, name, anchor, pos, size);
    GameObject* host = &c.pill->gameObject();
    // The icon is made before the figure, which sets their order under the pill. Only the pill and
    // the text are returned to the caller.
    Picture(host, iconName, iconAsset, layout.iconPos, layout.iconSize);
    c.text = Label(host, textName, text, layout.fontSize, layout.textPos, layout.textSize,
                   colors::white);
    return c;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, int fontSize,
            Vec2 pos, Vec2 size, Color color, TextAnchor align) {
    GameObject* o = NewObject(name, &parent->transform());
    Rect(o, pos, size);
    auto* t = o->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = align;
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = fontSize;
    // Best fit shrinks long text from fontSize down to a third of it, but not below 10: 64 gives
    // 21 by integer division, while 24 gives 8, which is raised to 10.
    t->resizeTextMinSize = std::max(10, fontSize / 3);
    return t;
}

Button* TextButton(GameObject* parent, const std::string& name, const std::string& label, Vec2 pos,
                   Vec2 size, ButtonStyle style, int fontSize) {
    GameObject* o = NewObject(name, &parent->transform());
    Rect(o, pos, size);
    auto* img = o->AddComponent<Image>();
    // A style that is neither Primary nor Secondary gets the danger art, so a new ButtonStyle
    // needs its own branch here.
    const char* asset = style == ButtonStyle::Primary     ? "ui/button_primary.svg"
                        : style == ButtonStyle::Secondary ? "ui/button_secondary.svg"
                                                          : "ui/button_danger.svg";
    img->sprite = SlicedSprite(asset, 60);
    img->type = Image::Type::Sliced;
    auto* b = o->AddComponent<Button>();
    const Color textColor = style == ButtonStyle::Primary ? colors::ink : colors::white;
    // The text box is 60 narrower and 40 lower than the button, and sits 8 above centre. The
    // default 560x170 button leaves 500x130 for the label.
    auto* t = Label(o, "Label", label, fontSize, {0, 8}, {size.x - 60, size.y - 40}, textColor);
    // Label leaves raycasts as they are, so they are turned off here to let the press reach the
    // button's own image.
    t->raycastTarget = false;
    return b;
}

Button* IconButton(GameObject* parent, const std::string& name, const std::string& iconAsset,
                   Vec2 pos, float diameter) {
    GameObject* o = NewObject(name, &parent->transform());
    Rect(o, pos, {diameter, diameter});
    auto* img = o->AddComponent<Image>();
    img->sprite = UiSprite(iconAsset);
    img->preserveAspect = true;
    return o->AddComponent<Button>();
}

Button* TileButton(GameObject* parent, const std::string& name, const std::string& pictureAsset,
                   const std::string& caption, Vec2 pos, float side) {
    GameObject* o = NewObject(name, &parent->transform());
    // The extra 70 is room for the caption. With side 300 the tile is 370 high, and the picture,
    // raised by 35, runs from -115 to 185, level with the tile's top edge.
    Rect(o, pos, {side, side + 70});
    auto* hit = o->AddComponent<Image>();
    hit->color = Color::clear();  // the whole tile takes the press
    auto* pic = Picture(o, "Picture", pictureAsset, {0, 35}, {side, side});
    auto* b = o->AddComponent<Button>();
    // The button's own image is clear, so the picture is named as its target graphic instead.
    b->targetGraphic = pic;
    // With side 300 the caption is centred at -155 and 70 high, so its box starts at -120, 5 below
    // the picture.
    Label(o, "Caption", caption, 44, {0, -side / 2 - 5}, {side + 40, 70}, colors::ink);
    return b;
}

// Both anchors get the same point, so the rect does not stretch with its parent. For example,
// anchor {0.5, 1} with pos {0, -80} places it 80 units below the middle of the parent's top edge.
// An object without a RectTransform is left unchanged.
void Anchor(GameObject* obj, Vec2 anchor, Vec2 pos) {
    auto* rt = obj->GetComponent<RectTransform>();
    if (!rt) return;
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
}

}  // namespace shell::ui
