#pragma once
// An orthographic camera looking down the z axis at its object's position (x, y). It sees
// 2 * orthographicSize world units of height and that times its aspect of width. Fields are
// public; set them any time, they apply at the next draw. Without a target texture it draws
// on the screen every frame (cameras in order of depth); with one, into it.
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Screen.h"

namespace engine {

class RenderTexture;

class Camera : public Component {
  public:
    enum class ClearFlags { SolidColor, Nothing };

    /// Half the view height in world units.
    float orthographicSize = 5;
    /// Width / height of the view; 0 follows the target (screen or texture).
    float aspect = 0;
    Color backgroundColor = Color::Hex(0x314D79);
    ClearFlags clearFlags = ClearFlags::SolidColor;
    /// Lower depth draws first.
    float depth = 0;
    /// Bit i set: objects on layer i are drawn.
    uint32_t cullingMask = 0xffffffffu;
    /// Draw into this texture instead of the screen (null: the screen).
    std::shared_ptr<RenderTexture> targetTexture;

    /// The enabled camera tagged "MainCamera", else the first enabled camera; or null.
    static Camera* main();
    /// Every enabled camera of the current engine, by depth then creation.
    static std::vector<Camera*> allCameras();

    /// Size in pixels of what this camera draws into.
    int pixelWidth() const;
    int pixelHeight() const;
    /// The aspect in use (the field, or the target's).
    float effectiveAspect() const;

    // Conversions. Screen: pixels from the bottom left; viewport: 0..1; z passes through
    // (as the distance from the camera for points going to the world, which 2D ignores).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;

    /// Draws once into targetTexture now (nothing without one or without a renderer).
    void Render();

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

    /// Creation number, for stable ordering.
    unsigned long long serial() const { return m_serial; }
    Camera();
    Camera(const Camera& o);

  private:
    unsigned long long m_serial;
};

}  // namespace engine
