/*
 * Loads face images from the paths in the save data and turns them into sprites. GetGameSprite
 * puts the default character's face on the scene object, remembering the picture it replaces;
 * GetSpriteList passes the saved paths to Collect, which filters, limits, loads through GetSprite
 * and shuffles. Each load goes back to the file, so calls cost a decode per face.
 */
#include "characters/InGameCustomSpriteController.h"

#include <algorithm>
#include <random>

#include "characters/DataService.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace characters {

void InGameCustomSpriteController::Start() {
    if (AutoLoadSprite) GetGameSprite(AutoHideNoDefaultChar);
}

void InGameCustomSpriteController::GetGameSprite(bool autoHide) {
    const std::string path = DataService::Instance().SaveData().GetDefaultPlayerPath();
    engine::SpriteRenderer* renderer =
        CustomSprite ? CustomSprite->GetComponent<engine::SpriteRenderer>() : nullptr;
    // Must run before any assignment to the sprite below, and only once, or a face from an earlier
    // call would be remembered as the scene's picture. The flag is separate because the scene's
    // sprite may itself be null.
    if (renderer && !m_scenePictureTaken) {
        m_scenePicture = renderer->sprite;
        m_scenePictureTaken = true;
    }
    if (path.empty()) {
        engine::Debug::Log("No default character set");
        if (autoHide && renderer) renderer->SetEnabled(false);
        if (renderer && m_scenePictureTaken) renderer->sprite = m_scenePicture;
        return;
    }
    engine::SpritePtr face = GetSprite(path);
    if (!renderer) return;
    // A face that cannot be loaded gives way to the scene's own picture.
    renderer->sprite = face ? face : m_scenePicture;
}

std::vector<engine::SpritePtr> InGameCustomSpriteController::GetSpriteList(int max,
                                                                           bool skipDefault,
                                                                           bool random) {
    SaveData& data = DataService::Instance().SaveData();
    std::vector<std::string> paths;
    for (const PlayerCharacter& c : data.AllPlayers) paths.push_back(c.ImageFilePath);
    return Collect(paths, data.GetDefaultPlayerPath(), max, skipDefault, random, &GetSprite);
}

bool InGameCustomSpriteController::HasSprites() const {
    return !DataService::Instance().SaveData().AllPlayers.empty();
}

engine::SpritePtr InGameCustomSpriteController::GetSprite(const std::string& imagePath) {
    if (imagePath.empty()) {
        engine::Debug::Log("Path is empty");
        return nullptr;
    }
    // Not the texture cache: a face file replaced or deleted since the last load must count.
    auto bitmap = engine::Bitmap::Load(imagePath, kFaceSize);
    // A missing bitmap ends in a null sprite, which GetGameSprite replaces with the scene's
    // picture and Collect leaves out.
    if (!bitmap) {
        engine::Debug::Log("Couldn't load texture from " + imagePath);
        return nullptr;
    }
    auto texture = engine::Texture::FromBitmap(std::move(*bitmap), imagePath);
    return engine::Sprite::Create(texture, {0, 0, float(kFaceSize), float(kFaceSize)}, {0.5f, 0.5f},
                                  kPixelsPerUnit);
}

std::vector<engine::SpritePtr> InGameCustomSpriteController::Collect(
    const std::vector<std::string>& imagePaths, const std::string& defaultPath, int max,
    bool skipDefault, bool random,
    const std::function<engine::SpritePtr(const std::string&)>& load) {
    std::vector<engine::SpritePtr> out;
    int counted = 0;
    for (const std::string& path : imagePaths) {
        // Tested before loading, so a max of zero or less returns an empty list without touching a
        // file.
        if (counted >= max) break;
        // With no default set nothing is skipped, not even a character without a path.
        if (skipDefault && !defaultPath.empty() && path == defaultPath) continue;
        // Counted before the load, so a face that fails still uses up a place: with max 2 and
        // paths a, b, c, where a cannot be loaded, the result is b alone and c is never tried.
        ++counted;
        if (engine::SpritePtr s = load(path)) out.push_back(std::move(s));
    }
    if (random && out.size() > 1) {
        // A generator of its own, seeded from the app's, so a seeded run repeats exactly.
        std::mt19937 gen(engine::Random::Next());
        // Keys are drawn once per sprite and stored, so the comparison stays consistent during the
        // sort; sprites with equal keys keep their save order.
        std::vector<std::pair<uint32_t, engine::SpritePtr>> keyed;
        for (auto& s : out) keyed.emplace_back(gen(), std::move(s));
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        out.clear();
        for (auto& k : keyed) out.push_back(std::move(k.second));
    }
    return out;
}

}  // namespace characters
