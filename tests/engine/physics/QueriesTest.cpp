/*
 * Checks what point, circle and ray queries report about colliders in the scene. Most expectations
 * are made against a fixed row of shapes along x that differ in shape, layer, trigger flag and
 * active state, so a single query can show which of these properties let a collider through.
 * Further tests build their own objects to check that transforms, offsets and sizes reach the
 * shapes, and that polygons are split or refused. The queries mostly run without stepping the
 * world first, so they must see colliders that were just made or changed.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

using namespace physics_test;

namespace {
// Sorted, so that comparisons of overlap results do not depend on the order in which the query
// found them.
std::vector<std::string> Names(const std::vector<Collider2D*>& v) {
    std::vector<std::string> out;
    for (auto* c : v) out.push_back(c->name());
    std::sort(out.begin(), out.end());
    return out;
}

// A row along x: Solid (box, layer 0) at 0, Round (circle, layer 8) at 3, Zone (trigger,
// layer 0) at 6, Hidden (box on an inactive object) at 9, Quiet (Ignore Raycast layer) at 12.
class QueriesTest : public PhysicsTest {
  protected:
    // Shapes are 1 m wide with centres 3 m apart, which leaves 2 m gaps: Solid ends at 0.5 and
    // Round starts at 2.5. The distances in the tests below follow from these edges.
    void SetUp() override {
        PhysicsTest::SetUp();
        Box("Solid", {0, 0});
        Circle("Round", {3, 0}, 0.5f, false, 8);
        Box("Zone", {6, 0})->GetComponent<Collider2D>()->isTrigger = true;
        Box("Hidden", {9, 0})->SetActive(false);
        Box("Quiet", {12, 0}, {1, 1}, false, Physics2D::IgnoreRaycastLayer);
    }
};
}  // namespace

TEST_F(QueriesTest, OverlapPointFindsWhatIsThereAndNothingElse) {
    struct Case {
        Vec2 p;
        int mask;
        const char* expected;
    } cases[] = {
        {{0.4f, 0.4f}, Physics2D::AllLayers, "Solid"},
        {{0.6f, 0.0f}, Physics2D::AllLayers, ""},
        {{3.0f, 0.45f}, Physics2D::AllLayers, "Round"},
        {{3.4f, 0.4f}, Physics2D::AllLayers, ""},  // inside the circle's box, outside the circle
        {{3.0f, 0.0f}, ~(1 << 8), ""},
        {{3.0f, 0.0f}, 1 << 8, "Round"},
        {{6.0f, 0.0f}, Physics2D::AllLayers, "Zone"},
        {{9.0f, 0.0f}, Physics2D::AllLayers, ""},
        {{12.0f, 0.0f}, Physics2D::AllLayers, "Quiet"},
        {{12.0f, 0.0f}, Physics2D::DefaultRaycastLayers, ""},
    };
    for (const Case& c : cases) {
        Collider2D* hit = Physics2D::OverlapPoint(c.p, c.mask);
        // A miss gives null, which is turned into an empty name to match the empty expectations in
        // the table.
        EXPECT_EQ(hit ? hit->name() : "", c.expected) << "at " << c.p.x << "," << c.p.y;
    }
    // This query takes no mask here and still finds Quiet, so the Ignore Raycast layer does not
    // hide a collider from it.
    EXPECT_TRUE(Physics2D::AnyColliderAt({12, 0}));
    EXPECT_FALSE(Physics2D::AnyColliderAt({9, 0}));
}

TEST_F(QueriesTest, TriggersAreFoundUnlessQueriesAreToldToSkipThem) {
    // Confirms the starting value, without which the first lookup of Zone below would prove
    // nothing.
    EXPECT_TRUE(Physics2D::queriesHitTriggers());
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({6, 0}, 0.2f)), std::vector<std::string>{"Zone"});
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_TRUE(Physics2D::OverlapCircleAll({6, 0}, 0.2f).empty());
    // The ray runs from 4.5 to 14.5. It passes through Zone, now skipped, and Hidden, which is
    // inactive, and ends on Quiet, which needs the AllLayers mask to be seen.
    EXPECT_EQ(Physics2D::Raycast({4.5f, 0}, {1, 0}, 10, Physics2D::AllLayers).collider->name(),
              "Quiet");
}

TEST_F(QueriesTest, OverlapCircleAllMatchesShapesAndMasks) {
    using V = std::vector<std::string>;
    // Both facing edges, at 0.5 and 2.5, are exactly 1 m from the centre, so a radius of 1.05
    // touches both shapes and 0.9 touches neither.
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({1.5f, 0}, 1.05f)), (V{"Round", "Solid"}));
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({1.5f, 0}, 0.9f)), V{});
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({1.5f, 0}, 1.05f, 1 << 0)), V{"Solid"});
    // The edge of Zone at 6.5 and that of Hidden at 8.5 are both 1 m away, so only the inactive
    // state explains why Hidden is missing.
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({7.5f, 0}, 1.6f)), V{"Zone"})
        << "Hidden is inactive";
    // Corner of the box: the circle's box overlaps it, the circle does not.
    EXPECT_EQ(Physics2D::OverlapCircle({1.0f, 1.0f}, 0.6f), nullptr);
    // The corner at (0.5, 0.5) is about 0.707 m from the centre, between the two radii tried.
    EXPECT_NE(Physics2D::OverlapCircle({1.0f, 1.0f}, 0.8f), nullptr);
}

TEST_F(QueriesTest, RaycastReturnsTheNearestHitOnTheMask) {
    RaycastHit2D h = Physics2D::Raycast({-5, 0}, {1, 0});
    ASSERT_TRUE(h);
    EXPECT_EQ(h.collider->name(), "Solid");
    // From -5 to the left face of Solid at -0.5. The normal points back against the ray.
    EXPECT_NEAR(h.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(h.point.x, -0.5f, 1e-4f);
    EXPECT_NEAR(h.normal.x, -1.0f, 1e-4f);

    // Distance stays in metres although the direction has length 2: the edge of Round at 2.5 is
    // 7.5 m away, and the fraction is 7.5 / 100 of the maximum distance. The mask lets the ray
    // pass through Solid.
    h = Physics2D::Raycast({-5, 0}, {2, 0}, 100, 1 << 8);  // direction need not be unit length
    ASSERT_TRUE(h);
    EXPECT_EQ(h.collider->name(), "Round");
    EXPECT_NEAR(h.distance, 7.5f, 1e-4f);
    EXPECT_NEAR(h.fraction, 0.075f, 1e-5f);

    EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}, 4.4f)) << "too short";
    // The ray does cross Solid, but that is on layer 0 and the mask holds only layer 5.
    EXPECT_FALSE(Physics2D::Raycast({0, -5}, {0, 1}, 100, 1 << 5));
    EXPECT_FALSE(Physics2D::Raycast({9, -5}, {0, 1})) << "Hidden is inactive";
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0})) << "no direction";

    auto all = Physics2D::RaycastAll({-5, 0}, {1, 0}, 100, Physics2D::AllLayers);
    std::vector<std::string> names;
    // Not sorted here, unlike the overlap results: the hits must already come nearest first.
    for (auto& hit : all) names.push_back(hit.collider->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Solid", "Round", "Zone", "Quiet"}));
}

TEST_F(QueriesTest, RayStartingInsideAColliderHitsItAtDistanceZero) {
    RaycastHit2D h = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(h);
    EXPECT_EQ(h.collider->name(), "Solid");
    EXPECT_EQ(h.distance, 0.0f);
    // With this off, the collider around the origin is ignored and the ray goes on to the next
    // one.
    Physics2D::SetQueriesStartInColliders(false);
    h = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(h);
    EXPECT_EQ(h.collider->name(), "Round");
}

TEST_F(PhysicsTest, ScaleOffsetAndRotationApplyToShapesAndBounds) {
    auto* o = NewObject("Big");
    o->transform().SetPosition({10, 0, 2});
    o->transform().SetLocalScale({4, 2, 1});
    auto* box = o->AddComponent<BoxCollider2D>();
    box->offset = {0.25f, 0};
    Bounds b = box->bounds();
    // The offset is scaled with the object: 0.25 * 4 = 1 m, so the box is centred at x = 11 and
    // covers x from 9 to 13 and y from -1 to 1.
    EXPECT_NEAR(b.center.x, 11, 1e-5f);
    EXPECT_NEAR(b.size.x, 4, 1e-5f);
    EXPECT_NEAR(b.size.y, 2, 1e-5f);
    EXPECT_NEAR(b.min().x, 9, 1e-5f);
    EXPECT_NEAR(b.max().y, 1, 1e-5f);
    EXPECT_EQ(b.center.z, 2);
    EXPECT_EQ(Physics2D::OverlapPoint({12.9f, 0.9f}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({8.9f, 0}), nullptr);

    // Changed by game code between steps: the shape follows.
    o->transform().SetEulerAngles({0, 0, 90});
    // The turn is about the object's position, not the box centre, so the offset now points up:
    // the box covers x from 9 to 11 and y from -1 to 3.
    EXPECT_EQ(Physics2D::OverlapPoint({12.9f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 2.9f}), box);
    box->size = {0.5f, 0.5f};
    // The halved size, scaled and turned, reaches only from y = 0 to 2.
    EXPECT_EQ(Physics2D::OverlapPoint({10, 2.9f}), nullptr);

    auto* c = Circle("C", {-10, 0}, 0.5f);
    c->transform().SetLocalScale({3, 1, 1});
    EXPECT_NE(Physics2D::OverlapPoint({-10, 1.4f}), nullptr) << "radius follows the larger axis";
    EXPECT_NEAR(c->GetComponent<Collider2D>()->bounds().size.x, 3, 1e-5f);
    c->SetActive(false);
    // A collider on an inactive object reports bounds of zero size.
    EXPECT_EQ(c->GetComponent<Collider2D>()->bounds().size.x, 0);
}

TEST_F(PhysicsTest, PolygonsConcaveOrLargeAreSplitAndDegenerateOnesAreRefused) {
    auto* o = NewObject("L");
    auto* poly = o->AddComponent<PolygonCollider2D>();
    poly->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};  // an L
    EXPECT_NE(Physics2D::OverlapPoint({0.5f, 1.5f}), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({1.5f, 0.5f}), nullptr);
    // The point is within the bounding box of the outline, so a shape that filled in the concave
    // corner could be caught here.
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 1.5f}), nullptr) << "the notch is empty";

    std::vector<Vec2> ring;
    // Twelve points on a unit circle, more than the eight vertices Box2D allows in one polygon by
    // default.
    for (int i = 0; i < 12; ++i)
        ring.push_back({std::cos(i * Mathf::PI / 6), std::sin(i * Mathf::PI / 6)});
    auto* round = NewObject("Dozen");
    round->transform().SetPosition({5, 0});
    round->AddComponent<PolygonCollider2D>()->points = ring;
    EXPECT_NE(Physics2D::OverlapPoint({5.9f, 0}), nullptr);
    EXPECT_EQ(Physics2D::Raycast({0.5f, 5}, {0, -1}, 10, Physics2D::AllLayers).collider->name(),
              "L");

    // Three points on one line enclose no area.
    auto* flat = NewObject("Flat");
    flat->AddComponent<PolygonCollider2D>()->points = {{0, 5}, {1, 5}, {2, 5}};
    // A sliver far from the origin (Box2D asserts on it).
    NewObject("Sliver")->AddComponent<PolygonCollider2D>()->points = {
        {-48.8025f, -41.8459f}, {-48.6446f, -41.7426f}, {-48.793f, -41.8396f}};
    // A zero scale on x flattens an otherwise valid box, so the area has to be judged after
    // scaling.
    auto* zero = Box("Zero", {0, 9});
    zero->transform().SetLocalScale({0, 1, 1});
    Steps(2);
    EXPECT_TRUE(Debug::Contains("shape has no area"));
    EXPECT_EQ(Physics2D::OverlapPoint({1, 5}), nullptr);
}
