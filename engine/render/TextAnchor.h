#pragma once
// Where text sits relative to its point or rect, and how lines are aligned.

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// Horizontal part: 0 left, 0.5 centre, 1 right.
inline float AnchorX(TextAnchor a) {
    return (static_cast<int>(a) % 3) * 0.5f;
}
/// Vertical part: 0 bottom, 0.5 middle, 1 top.
inline float AnchorY(TextAnchor a) {
    return 1.0f - (static_cast<int>(a) / 3) * 0.5f;
}

enum class TextAlignment { Left, Center, Right };

}  // namespace engine
