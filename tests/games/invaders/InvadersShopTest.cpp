// The shop: prices, pips and covers, the shield item, and the close button's wait for the
// buttons' entrance.
#include <gtest/gtest.h>

#include "InvadersFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/invaders/ButtonAnimationController.h"
#include "engine/ui/Image.h"
#include "games/invaders/PlayerHealth.h"
#include "games/invaders/PointsImages.h"
#include "games/invaders/Score.h"
#include "games/invaders/ShieldActionable.h"
#include "games/invaders/ShopController.h"
#include "games/invaders/ShopPurchaseAction.h"

using namespace engine;
// Inside a namespace of its own: compiled in one batch with other games' tests, the
// game's names must not reach theirs.
namespace invaders_test {
using namespace Invaders;

namespace {

// Works on the real shop panel of the game scene. Purchases go through the till, as DoAction on an
// item, and are read back from the score, the price text, the pips and the item's cover.
class InvadersShopTest : public mugloo_test::InvadersFixture {
  protected:
    void LoadGame() {
        RoundTemplate("Far", RoundType::Wave, {{0, 4}});
        Load(kGameScene);
        gm = eng->FindObjectOfType<GameManager>();
        gm->roundPrefabs = {"Far"};
        score = eng->FindObjectOfType<Score>();
        shop = eng->FindObjectOfType<ShopController>();
        Frames(1);
        // Goes through all the engine's objects, since the panel can be switched off while the
        // shop is closed. Entries may be null, hence the check.
        for (const auto& o : eng->objects())
            if (o && o->name == "ShopPanel") panel = o.get();
        till = panel->GetComponent<ShopPurchaseAction>();
    }
    // Gives nullptr when the card has no such item. Covered reads through its argument, so a key
    // passed straight on to it must exist.
    ShopPurchaseActionableImpl* Item(const std::string& key) {
        Transform* t = panel->transform().Find("Card/Buy" + key);
        return t ? t->gameObject().GetComponent<ShopPurchaseActionableImpl>() : nullptr;
    }
    // The cover is one sign for several states: too dear, sold out, or a shield that is already
    // on.
    static bool Covered(ShopPurchaseActionableImpl* i) { return i->foreground->activeSelf(); }
    GameManager* gm = nullptr;
    Score* score = nullptr;
    ShopController* shop = nullptr;
    GameObject* panel = nullptr;
    ShopPurchaseAction* till = nullptr;
};

TEST_F(InvadersShopTest, WithFifteenPointsABuyLeavesFiveAndCoversWhatCostsMore) {
    LoadGame();
    // Set before the shop opens, so that the covers of this opening are worked out from 15 points.
    score->score = 15;
    shop->OpenShop();
    ShopPurchaseActionableImpl* life = Item("Life");
    ShopPurchaseActionableImpl* damage = Item("Damage");
    ASSERT_TRUE(life && damage);
    EXPECT_FALSE(Covered(life));
    // Costs 10 of the 15 points and doubles the price to 20. The 5 left pay for none of the eight
    // items, so each one is covered in the loop below, including those not bought.
    till->DoAction(life);
    EXPECT_EQ(score->score, 5);
    EXPECT_EQ(life->pointsText->text, "20");
    EXPECT_EQ(life->pointsImages->GetNumberEnabled(), 1);
    for (const char* key : {"Life", "Bomb", "Shield", "Guns", "Burst", "Damage", "Speed", "FireRate"})
        EXPECT_TRUE(Covered(Item(key))) << key;
    till->DoAction(damage);  // covered: nothing happens
    EXPECT_EQ(score->score, 5);
    EXPECT_EQ(damage->pointsImages->GetNumberEnabled(), 0);
}

TEST_F(InvadersShopTest, PricesDoubleUntilTheItemIsSoldOut) {
    LoadGame();
    score->score = 1000;
    shop->OpenShop();
    ShopPurchaseActionableImpl* life = Item("Life");  // three pips
    const int before = gm->player->GetComponent<PlayerHealth>()->currentLives();
    // The text after a purchase is the price of the next one: 10 is paid and 20 shown, 20 paid and
    // 40 shown, then 40 paid and a dash, since the third pip was the last.
    for (const char* price : {"20", "40", "-"}) {
        till->DoAction(life);
        EXPECT_EQ(life->pointsText->text, price);
    }
    EXPECT_EQ(score->score, 1000 - 10 - 20 - 40);
    EXPECT_TRUE(Covered(life)) << "sold out";
    // 930 points would pay for any price seen so far, so it is the sold-out state that refuses
    // this purchase.
    till->DoAction(life);
    EXPECT_EQ(score->score, 930);
    EXPECT_EQ(gm->player->GetComponent<PlayerHealth>()->currentLives(), before + 3);
}

TEST_F(InvadersShopTest, TheShieldIsCoveredWhileItIsOnAndOnSaleAgainOnceLost) {
    LoadGame();
    score->score = 100;
    shop->OpenShop();
    // The cast reaches the shield object the item switches on, which the base type used by Item
    // does not offer here.
    auto* shield = dynamic_cast<ShieldActionable*>(Item("Shield"));
    ASSERT_TRUE(shield && shield->shield);
    till->DoAction(shield);
    EXPECT_TRUE(shield->shield->activeSelf());
    EXPECT_TRUE(Covered(shield)) << "covered while on, with points enough";
    shield->shield->SetActive(false);  // lost in a collision
    // Switching the shield off directly tells the shop nothing, so the covers have to be worked
    // out again. The price stays at the 20 reached by the one purchase, and the points left still
    // pay for it.
    shop->UpdatePurchases();
    EXPECT_FALSE(Covered(shield));
    EXPECT_EQ(shield->pointsText->text, "20");
}

TEST_F(InvadersShopTest, TheCloseButtonWaitsForTheEntranceOfItsButtons) {
    LoadGame();
    auto* anim = panel->GetComponent<ButtonAnimationController>();
    ASSERT_EQ(anim->buttonLeftAnimators.size(), 4u);
    ASSERT_EQ(anim->buttonRightAnimators.size(), 4u);
    auto* close = panel->transform().Find("Card/CloseShop")->gameObject().GetComponent<Button>();
    // The second round shows that closing and reopening locks the button again and restarts the
    // wait, instead of leaving it usable from the first time.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        shop->OpenShop();
        EXPECT_FALSE(close->interactable);
        // Four pairs 0.2 s apart, one delay after the last, then 1 s: 1.8 s.
        Frames(60 * 17 / 10);
        EXPECT_FALSE(close->interactable);
        // 102 frames (1.7 s) have passed and these make 114 (1.9 s), so the button must come free
        // within 6 frames of the 108 that make 1.8 s.
        Frames(12);
        EXPECT_TRUE(close->interactable);
        shop->CloseShop();
        EXPECT_FALSE(panel->activeSelf());
    }
}

// Needs no scene: three pips under a bare engine. The count is 0 as soon as the build scope
// closes, with no frame run, so pips start out unlit.
TEST(InvadersPipsTest, PipsLightInOrderAndUnlightFromTheLast) {
    Engine eng;
    GameObject* o = eng.CreateObject("Pips");
    PointsImages* pips = nullptr;
    {
        Engine::BuildScope scope(eng);
        pips = o->AddComponent<PointsImages>();
        for (int i = 0; i < 3; ++i)
            pips->images.emplace_back(eng.CreateObject("Pip", &o->transform())->AddComponent<Image>());
    }
    EXPECT_EQ(pips->GetNumberEnabled(), 0);
    // One call more than there are pips; the fourth must change nothing.
    for (int i = 0; i < 4; ++i) pips->EnableNextPointImage();
    EXPECT_EQ(pips->GetNumberEnabled(), 3) << "all lit: no more";
    // Puts out the third and the second, leaving the first lit.
    pips->DisableImages(2);
    EXPECT_EQ(pips->GetNumberEnabled(), 1);
    EXPECT_TRUE(pips->images[0]->gameObject().activeSelf());
    // Asking for more than are lit is refused as a whole: the one lit pip stays on instead of
    // being put out.
    pips->DisableImages(5);
    EXPECT_EQ(pips->GetNumberEnabled(), 1) << "cannot unlight more than are lit";
    // Lighting goes on from the count, so after one lit pip the next is index 1.
    pips->EnableNextPointImage();
    EXPECT_TRUE(pips->images[1]->gameObject().activeSelf());
}

}  // namespace

}  // namespace invaders_test
