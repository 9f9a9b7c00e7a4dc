#pragma once
// The face supply: the one component through which scenes get the players' faces. It puts
// the default character's face on one object (CustomSprite) and hands game managers lists of
// faces. Face files are read afresh on every call, so a file deleted behind the app's back is
// left out (with "Couldn't load texture from " and its path) instead of showing a stale copy.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"

namespace characters {

class InGameCustomSpriteController : public engine::Component {
  public:
    /// The object (with a SpriteRenderer) that shows the default face.
    engine::Ref<engine::GameObject> CustomSprite;
    /// Load the default face into CustomSprite when the scene starts.
    bool AutoLoadSprite = false;
    /// When that start-up load finds no default character, hide CustomSprite's renderer.
    bool AutoHideNoDefaultChar = false;

    /// Longest side a face file is loaded at, in pixels; faces are cut from (0, 0, 500, 500).
    static constexpr int kFaceSize = 500;
    /// Face sprites are 100 pixels per world unit: 5 x 5 units before the object's scale.
    static constexpr float kPixelsPerUnit = 100;

    void Start() override;

    /// Puts the default face on CustomSprite; with `autoHide` and no default, disables its
    /// renderer. Without a default (or with a face that cannot be loaded) CustomSprite shows
    /// the scene's own picture again, the one it had before the first call, so a face deleted
    /// meanwhile does not stay on screen.
    void GetGameSprite(bool autoHide);
    /// Faces of up to `max` characters in save order (see Collect), shuffled with `random`.
    std::vector<engine::SpritePtr> GetSpriteList(int max, bool skipDefault, bool random);
    /// One face from a file: null for "" ("Path is empty") or a file that cannot be loaded.
    static engine::SpritePtr GetSprite(const std::string& imagePath);
    /// True when the save data holds at least one character.
    bool HasSprites() const;

    /// The list rule on plain data: walk `imagePaths` in order; with `skipDefault`, a path
    /// equal to `defaultPath` is passed over and does not count; every other one counts
    /// towards `max` and adds `load(path)` when that is not null. With `random` the result is
    /// ordered by a fresh random key per sprite (a stable sort, so a uniform shuffle).
    static std::vector<engine::SpritePtr> Collect(
        const std::vector<std::string>& imagePaths, const std::string& defaultPath, int max,
        bool skipDefault, bool random,
        const std::function<engine::SpritePtr(const std::string&)>& load);

  private:
    engine::SpritePtr m_scenePicture;  // CustomSprite's sprite before any face was put on it
    bool m_scenePictureTaken = false;
};

}  // namespace characters
