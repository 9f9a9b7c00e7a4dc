#pragma once
// Takes a character off the street when it walks into an edge trigger tagged "Bound": the
// manager's count of characters on screen drops by one and the character is destroyed.
#include "engine/Component.h"
#include "engine/Object.h"

namespace counter {

class GameManagerCounter;

class CharacterCount : public engine::Component {
  public:
    /// Name of the manager's object, found at start.
    static constexpr const char* kManagerName = "GameManagerCounter";

    /// The manager, or none (a character outside the game, e.g. on the title menu).
    engine::Ref<GameManagerCounter> gm;

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace counter
