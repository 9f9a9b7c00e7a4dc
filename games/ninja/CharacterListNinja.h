#pragma once
// The run's character list: the player templates and which one is selected, kept in the
// preference store ("NinjaSelectedCharacter", default 0). The manager makes the player from it.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace ninja {

class CharacterListNinja : public engine::Component {
  public:
    static constexpr const char* kSelectedKey = "NinjaSelectedCharacter";

    /// The scene's list, or null.
    static CharacterListNinja* Instance();

    /// Template names of the characters, set by the scene.
    std::vector<std::string> characters;

    void Awake() override;
    void OnDestroy() override;

    /// The stored index, clamped to the list (0 when out of range).
    int SelectedIndex() const;
    /// The selected template, or "" for an empty list.
    std::string SelectedTemplate() const;

  private:
    static engine::Ref<CharacterListNinja> s_instance;
};

}  // namespace ninja
