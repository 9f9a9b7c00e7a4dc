// The keeper as a jointed figure in the game scene: it stands, a swipe of any kind throws it,
// and after the kick it stands up whole, inside the view, and walks back to its place.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GoalkeeperFixture.h"
#include "engine/Engine.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "games/goalkeeper/Ball.h"
#include "games/goalkeeper/Goalkeeper.h"

using namespace engine;
using goalkeeper::GameManagerGoalkeeper;
using goalkeeper::Goalkeeper;

namespace {

using Status = GameManagerGoalkeeper::GameStatus;

class KeeperPhysics : public mugloo_test::GoalkeeperFixture {
  protected:
    Goalkeeper* keeper = nullptr;
    GameManagerGoalkeeper* gm = nullptr;

    void SetUp() override {
        GoalkeeperFixture::SetUp();
        gm = StartGame();
        ASSERT_TRUE(gm);
        keeper = eng->FindObjectOfType<Goalkeeper>();
        ASSERT_TRUE(keeper);
    }

    // What is wrong with the figure now, or "" when every part is finite, inside the view
    // (and above the ground) and every joint holds its two parts within `slack` of each other
    // (a hard landing stretches a joint for a moment; a standing figure is tight).
    std::string Fault(float slack = 0.12f) const {
        for (Rigidbody2D* rb : keeper->Bodies()) {
            if (!rb) return "a part is missing";
            const Vec2 p = rb->position();
            const std::string at =
                rb->name() + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(rb->rotation()))
                return rb->name() + " is not finite";
            if (std::fabs(p.x) > goalkeeper::kViewHalfWidth) return at + " is out of the view";
            if (p.y < goalkeeper::kGroundY - 0.02f) return at + " is under the ground";
            if (p.y > goalkeeper::kCeilingY) return at + " is above the view";
        }
        for (auto* joint : eng->FindObjectsOfType<HingeJoint2D>()) {
            if (!joint->connected()) return joint->name() + "'s joint is broken";
            const Vec3 a = joint->transform().TransformPoint({joint->anchor.x, joint->anchor.y, 0});
            const Vec3 b = joint->connectedBody->transform().TransformPoint(
                {joint->connectedAnchor.x, joint->connectedAnchor.y, 0});
            const float gap = std::hypot(a.x - b.x, a.y - b.y);
            if (gap > slack)
                return joint->name() + "'s joint is pulled apart by " + std::to_string(gap);
        }
        return "";
    }

    // A swipe of the first touch, in screen pixels, over `frames` frames.
    void Swipe(Vec2 from, Vec2 to, int frames) {
        input->PointerDown(0, from);
        Frames(1);
        for (int f = 1; f <= frames; ++f) {
            const float t = static_cast<float>(f) / static_cast<float>(frames);
            input->PointerMove(0, from + (to - from) * t);
            Frames(1);
        }
        input->PointerUp(0, to);
        Frames(1);
    }

    bool Standing() const {
        const Vec2 pelvis = keeper->pelvisRigidBody->position();
        const Vec2 head = keeper->Head->position();
        return head.y > pelvis.y + 0.8f && std::fabs(head.x - pelvis.x) < 0.25f;
    }
};

TEST_F(KeeperPhysics, StandsUprightInItsPlaceWhileNobodySwipes) {
    Frames(120);
    EXPECT_EQ(Fault(), "");
    EXPECT_TRUE(Standing());
    EXPECT_NEAR(keeper->pelvisRigidBody->position().x, 0, 0.05f);
    EXPECT_NEAR(keeper->pelvisRigidBody->position().y, goalkeeper::kPelvisY, 0.08f);
}

// Extreme swipes on a 540 x 960 screen: tiny, slow, fast, huge, in every direction.
struct ThrowCase {
    const char* what;
    Vec2 from, to;
    int frames;
};

const ThrowCase kThrows[] = {
    {"a tap", {270, 300}, {270, 300}, 0},
    {"a tiny flick right", {270, 300}, {274, 302}, 1},
    {"a slow drag left", {400, 300}, {150, 320}, 90},
    {"a fast dive to the top right", {270, 300}, {520, 700}, 3},
    {"a fast dive to the bottom left", {270, 500}, {20, 420}, 3},
    {"a huge fling straight up in one frame", {270, 0}, {270, 960}, 0},
    {"a huge fling straight down", {270, 960}, {270, 0}, 1},
    {"a corner-to-corner fling", {0, 0}, {540, 960}, 1},
    {"a fling at the left wall", {540, 480}, {0, 500}, 2},
    {"a moderate dive right", {270, 300}, {420, 380}, 8},
};

TEST_F(KeeperPhysics, ThrownByAnySwipeStaysWholeInViewAndStandsUpAgain) {
    for (const ThrowCase& c : kThrows) {
        SCOPED_TRACE(c.what);
        gm = StartGame();
        ASSERT_TRUE(gm);
        keeper = eng->FindObjectOfType<Goalkeeper>();
        Frames(30);
        Swipe(c.from, c.to, c.frames);
        // In the air, on the ground, standing up after the kick and walking back.
        std::string fault;
        int decided = -1, f = 0;
        for (; f < 60 * 9 && fault.empty(); ++f) {
            Frames(1);
            fault = Fault();
            if (decided < 0 && gm->currentGameStatus == Status::INBETWEENROUND) decided = f;
            if (decided >= 0 && f > decided + 150 && !keeper->MovingInPosition()) break;
        }
        EXPECT_EQ(fault, "") << "frame " << f << " after the swipe";
        if (!fault.empty()) continue;
        ASSERT_GE(decided, 0) << "the kick was never decided";
        EXPECT_TRUE(Standing()) << "not upright after standing up";
        EXPECT_EQ(Fault(0.03f), "");
        EXPECT_NEAR(keeper->pelvisRigidBody->position().x, keeper->initialPos.x, 0.25f);
        EXPECT_NEAR(keeper->pelvisRigidBody->position().y, keeper->initialPos.y, 0.3f);
    }
}

}  // namespace
