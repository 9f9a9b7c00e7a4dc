/*
 * Gives access to the current character list and turns the stored selection into a template name.
 */
#include "games/ninja/CharacterListNinja.h"

#include "engine/PlayerPrefs.h"

namespace ninja {

engine::Ref<CharacterListNinja> CharacterListNinja::s_instance;

CharacterListNinja* CharacterListNinja::Instance() {
    return s_instance.get();
}

void CharacterListNinja::Awake() {
    s_instance = this;
}

void CharacterListNinja::OnDestroy() {
    // A newer list may already hold the instance, so an older one must not clear it.
    if (s_instance.get() == this) s_instance.reset();
}

int CharacterListNinja::SelectedIndex() const {
    const int i = engine::PlayerPrefs::GetInt(kSelectedKey, 0);
    // With three characters, a stored 3 or -1 selects 0.
    return i >= 0 && i < static_cast<int>(characters.size()) ? i : 0;
}

std::string CharacterListNinja::SelectedTemplate() const {
    return characters.empty() ? std::string() : characters[static_cast<size_t>(SelectedIndex())];
}

}  // namespace ninja
