#pragma once
// A mole in a hole: it comes up plain, with a helmet or as a quick mole, hides after its
// time, and reports each hammer strike to the controller (which scores it) before losing
// health. Its animations call RemoveTarget when it has finished hiding or dying.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {
class Animator;
class Collider2D;
}  // namespace engine

namespace whackamole {

class WAMMole : public engine::Component {
  public:
    /// The object tagged "GameController", shared by all moles; found again once destroyed.
    static engine::Ref<engine::GameObject> gameController;

    // Set by the template.
    engine::Ref<engine::Animator> moleAnimator;
    /// Shown only on a helmet mole.
    engine::Ref<engine::GameObject> helmet;
    /// Debris created where the helmet was when a helmeted mole dies.
    std::string brokenHelmet;
    /// Hits a helmet mole takes.
    int helmetHealth = 2;
    /// Hits left.
    int health = 1;
    /// Score factor; a negative value costs time instead.
    int bonusMultiplier = 1;
    /// Tag of what strikes it (the hammer).
    std::string targetTag = "Player";
    bool isDead = false;
    /// Seconds until it hides; 0: no timer.
    float hideDelay = 0;
    std::string animationShow = "MoleShow";
    std::string animationHide = "MoleHide";
    /// Death animation states, one chosen at random.
    std::vector<std::string> animationDie = {"MoleSmack", "MoleWhack", "MoleThud"};
    /// The sprite that wears a face image.
    engine::Ref<engine::GameObject> face;

    WAMMole();

    /// Up for `showDuration` seconds with one hit of health, no helmet.
    void ShowMole(float showDuration);
    /// Up for `showDuration` seconds wearing the helmet, with helmetHealth hits.
    void ShowHelmet(float showDuration);
    /// Up while its "MoleQuick" animation lasts (no hide timer), one hit of health.
    void ShowQuick(float showDuration);
    /// Adds `changeValue` to health: dies at 0 or less, else plays "MoleHit".
    void ChangeHealth(int changeValue);
    /// Dead: breaks the helmet into debris if it shows and plays a random death animation.
    void Die();
    /// Plays the hide animation.
    void HideMole();
    /// Destroys the mole (called by its animations).
    void RemoveTarget();

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

  private:
    void Show(bool withHelmet, int startHealth, const std::string& state, float delay);
};

}  // namespace whackamole
