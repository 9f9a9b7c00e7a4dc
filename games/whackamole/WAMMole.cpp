/*
 * Runs a mole from its appearance to its removal. A Show operation sets the health, helmet, first
 * animation and hide timer; from then on Update counts the timer down while trigger contacts take
 * health. Both ways out end in an animation that calls RemoveTarget, so the clip's length decides
 * when the object goes.
 */
#include "games/whackamole/WAMMole.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "games/whackamole/WAMGameController.h"

namespace whackamole {

engine::Ref<engine::GameObject> WAMMole::gameController;

WAMMole::WAMMole() {
    ExposeOperation("HideMole", &WAMMole::HideMole);
    ExposeOperation("RemoveTarget", &WAMMole::RemoveTarget);
    ExposeOperation("Die", &WAMMole::Die);
}

void WAMMole::Start() {
    if (!gameController) gameController = engine::GameObject::FindWithTag("GameController");
    moleAnimator = GetComponent<engine::Animator>();
}

void WAMMole::Show(bool withHelmet, int startHealth, const std::string& state, float delay) {
    isDead = false;
    if (helmet) helmet->SetActive(withHelmet);
    health = startHealth;
    // A mole is shown in the frame it is created, before its Start.
    if (!moleAnimator) moleAnimator = GetComponent<engine::Animator>();
    if (moleAnimator) moleAnimator->Play(state);
    hideDelay = delay;
}

void WAMMole::ShowMole(float showDuration) {
    Show(false, 1, animationShow, showDuration);
}

void WAMMole::ShowHelmet(float showDuration) {
    Show(true, helmetHealth, animationShow, showDuration);
}

// The duration is ignored: with hideDelay at 0 Update returns at once, and the clip itself lowers
// the mole.
void WAMMole::ShowQuick(float /*showDuration*/) {
    Show(false, 1, "MoleQuick", 0);
}

void WAMMole::Update() {
    if (isDead || hideDelay <= 0) return;
    hideDelay -= engine::Time::deltaTime();
    if (hideDelay <= 0) HideMole();
}

void WAMMole::OnTriggerEnter2D(engine::Collider2D& other) {
    // The collider outlives the last hit until the death clip ends, so isDead keeps further
    // contacts from counting.
    if (isDead || !other.gameObject().CompareTag(targetTag)) return;
    if (gameController)
        if (auto* controller = gameController->GetComponent<WAMGameController>())
            controller->HitBonus(transform());
    ChangeHealth(-1);
}

void WAMMole::ChangeHealth(int changeValue) {
    health += changeValue;
    if (health <= 0) {
        Die();
    } else if (moleAnimator) {
        moleAnimator->Play("MoleHit");
    }
}

void WAMMole::Die() {
    // Set first, because it also stops the timer in Update; otherwise the hide animation could
    // replace the death animation.
    isDead = true;
    if (helmet && helmet->activeSelf()) {
        if (!brokenHelmet.empty())
            engine::Instantiate(brokenHelmet, helmet->transform().position(),
                                helmet->transform().eulerAngles());
        helmet->SetActive(false);
    }
    if (!animationDie.empty() && moleAnimator) {
        // The upper bound is exclusive, so three names give 0, 1 or 2.
        const int pick = engine::Random::Range(0, static_cast<int>(animationDie.size()));
        moleAnimator->Play(animationDie[pick]);
    }
}

void WAMMole::HideMole() {
    if (moleAnimator) moleAnimator->Play(animationHide);
}

void WAMMole::RemoveTarget() {
    engine::Destroy(&gameObject());
}

}  // namespace whackamole
