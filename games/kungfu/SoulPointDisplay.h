#pragma once
// The soul counter: the match score, shown as a plain integer in its text.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Text;
}

namespace kungfu {

class SoulPointDisplay : public engine::Component {
  public:
    int _souls = 0;
    engine::Ref<engine::Text> _soulText;

    void Awake() override;
    /// Adds `amount` souls and redisplays.
    void AddSouls(int amount);
    int GetScore() const { return _souls; }
    void UpdateDisplay();
};

}  // namespace kungfu
