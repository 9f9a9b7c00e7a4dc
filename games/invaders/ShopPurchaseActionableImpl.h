#pragma once
// The base of every shop item: a price that doubles with each purchase, a limited number of
// purchases shown as pips, and a cover over the item while it cannot be bought.
#include "engine/Component.h"
#include "engine/Object.h"
#include "games/invaders/Invaders.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Invaders {

class PointsImages;
class Score;

class ShopPurchaseActionableImpl : public engine::Component, public ShopPurchaseActionable {
  public:
    /// Shown over the item while it cannot be bought.
    engine::Ref<engine::GameObject> foreground;
    engine::Ref<PointsImages> pointsImages;
    /// The price, or "-" when sold out.
    engine::Ref<engine::Text> pointsText;
    /// The current price; doubles after each purchase.
    int cost = 10;

    /// Enough points and purchases left (items add their own condition).
    bool IsActionable() override;
    /// Charges the price, lights a pip, doubles the price, then the item's effect.
    void DoAction() override;
    /// Shows the cover exactly when the item cannot be bought.
    void CheckActionable() override;
    /// Sold out: the price reads "-".
    void CheckComplete() override;
    int usesLeft() const { return m_MaxUses; }

    void Awake() override;

  protected:
    /// The item's own effect of a purchase.
    virtual void Apply() = 0;
    void ShowCost();

    int m_MaxUses = 0;
    engine::Ref<Score> m_Score;
};

}  // namespace Invaders
