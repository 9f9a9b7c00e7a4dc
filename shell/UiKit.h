#pragma once
// Builders for the app's one menu look: a 1080x1920 reference canvas, rounded cards, bright
// buttons with a dark outline, DejaVu Sans Bold labels. Every scene builds its menus and
// panels with these, so all games share one feel. Positions and sizes are in canvas units
// (reference pixels), relative to the parent's centre unless anchors say otherwise.
#include <string>

#include "engine/Math.h"
#include "engine/render/TextAnchor.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace shell::ui {

/// The shared palette (see assets/PALETTE.md).
namespace colors {
inline constexpr engine::Color ink = engine::Color::Hex(0x2B2340);
inline constexpr engine::Color white = engine::Color::Hex(0xFFFFFF);
inline constexpr engine::Color cream = engine::Color::Hex(0xFFF4DC);
inline constexpr engine::Color sky = engine::Color::Hex(0x8FD6FF);
inline constexpr engine::Color blue = engine::Color::Hex(0x3D8BF2);
inline constexpr engine::Color purple = engine::Color::Hex(0x8A5CF0);
inline constexpr engine::Color pink = engine::Color::Hex(0xFF7FAE);
inline constexpr engine::Color red = engine::Color::Hex(0xF2494E);
inline constexpr engine::Color orange = engine::Color::Hex(0xFF9A2E);
inline constexpr engine::Color yellow = engine::Color::Hex(0xFFD43B);
inline constexpr engine::Color green = engine::Color::Hex(0x4CC35A);
/// A dark veil behind modal panels.
inline constexpr engine::Color veil{0.17f, 0.14f, 0.25f, 0.6f};
}  // namespace colors

enum class ButtonStyle { Primary, Secondary, Danger };

/// A screen-overlay canvas scaled from 1080x1920 (or `reference`) so that the whole reference
/// fits the screen (a taller screen adds room above and below), drawn in `order`.
engine::GameObject* Canvas(const std::string& name, int order = 0,
                           engine::Vec2 reference = {1080, 1920});
/// An empty rect under `parent` (a layout group or panel root).
engine::GameObject* Group(engine::GameObject* parent, const std::string& name, engine::Vec2 pos,
                          engine::Vec2 size);
/// A rect stretched over its whole parent, optionally filled with a colour (alpha 0: none).
engine::GameObject* Fill(engine::GameObject* parent, const std::string& name,
                         engine::Color color = engine::Color::clear());
/// A picture from assets/ (an SVG or PNG), kept in aspect inside `size`.
engine::Image* Picture(engine::GameObject* parent, const std::string& name,
                       const std::string& asset, engine::Vec2 pos, engine::Vec2 size);
/// A rounded card (assets/ui/panel.svg, nine-sliced) of `size`.
engine::Image* Card(engine::GameObject* parent, const std::string& name, engine::Vec2 pos,
                    engine::Vec2 size, engine::Color tint = engine::Color::white());
/// A speech bubble (its tail at the bottom left) stretched to `size`.
engine::Image* Bubble(engine::GameObject* parent, const std::string& name, engine::Vec2 pos,
                      engine::Vec2 size);
/// A score pill (assets/ui/score_pill.svg, nine-sliced) anchored at `anchor` of its parent,
/// offset by `pos`: the backing of HUD counters.
engine::Image* Pill(engine::GameObject* parent, const std::string& name, engine::Vec2 anchor,
                    engine::Vec2 pos, engine::Vec2 size);
/// A pill and the white text it carries (see TextPill and Counter).
struct LabelledPill {
    engine::Image* pill = nullptr;
    engine::Text* text = nullptr;
};
/// A Pill `name` (at `anchor` + `pos`, `size`) with one white line `textName` showing `text`
/// at its centre, `fontSize` fitted into `textSize`: a hint, a best score, a "tap to start".
LabelledPill TextPill(engine::GameObject* parent, const std::string& name, engine::Vec2 anchor,
                      engine::Vec2 pos, engine::Vec2 size, const std::string& textName,
                      const std::string& text, int fontSize, engine::Vec2 textSize);
/// Where a HUD counter's icon and figure sit inside its pill (from the pill's centre).
struct CounterLayout {
    engine::Vec2 iconPos, iconSize;  // the icon at the pill's left
    engine::Vec2 textPos, textSize;  // the figure beside it
    int fontSize = 72;
};
/// A HUD counter: a Pill `name` (at `anchor` + `pos`, `size`) holding the picture `iconAsset`
/// (object `iconName`) and then the white figure `textName` showing `text`, laid out by
/// `layout`.
LabelledPill Counter(engine::GameObject* parent, const std::string& name, engine::Vec2 anchor,
                     engine::Vec2 pos, engine::Vec2 size, const std::string& iconName,
                     const std::string& iconAsset, const std::string& textName,
                     const std::string& text, const CounterLayout& layout);
/// The counters' usual icons.
inline constexpr const char* kStarIcon = "ui/icon_small_star.svg";
inline constexpr const char* kClockIcon = "ui/icon_small_clock.svg";
/// A label in DejaVu Sans Bold.
engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text,
                    int fontSize, engine::Vec2 pos, engine::Vec2 size,
                    engine::Color color = colors::ink,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
/// A wide rounded button with a centred label. Its object is called `name`.
engine::Button* TextButton(engine::GameObject* parent, const std::string& name,
                           const std::string& label, engine::Vec2 pos,
                           engine::Vec2 size = {560, 170}, ButtonStyle style = ButtonStyle::Primary,
                           int fontSize = 64);
/// A round icon button (an assets/ui/icon_*.svg) of `diameter`.
engine::Button* IconButton(engine::GameObject* parent, const std::string& name,
                           const std::string& iconAsset, engine::Vec2 pos, float diameter = 180);
/// A square picture button (e.g. a game icon) with a caption under it.
engine::Button* TileButton(engine::GameObject* parent, const std::string& name,
                           const std::string& pictureAsset, const std::string& caption,
                           engine::Vec2 pos, float side = 300);

/// Anchors `obj`'s rect at a fraction of its parent (0..1 each way), keeping its size; `pos`
/// is then the offset from that point.
void Anchor(engine::GameObject* obj, engine::Vec2 anchor, engine::Vec2 pos);

}  // namespace shell::ui
