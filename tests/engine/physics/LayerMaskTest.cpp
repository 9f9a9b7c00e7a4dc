#include "PhysicsFixture.h"
#include "engine/physics/LayerMask.h"

using namespace physics_test;

TEST(LayerMask, NamesLayersAndBuildsMasksFromNames) {
    // The name table is process-wide: this test uses names no other test does, and unnames
    // its layer first so that it can run again in the same process.
    Debug::Clear();
    LayerMask::SetLayerName(11, "");
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), Physics2D::IgnoreRaycastLayer);
    EXPECT_EQ(LayerMask::NameToLayer("Wall"), -1);
    ASSERT_TRUE(LayerMask::SetLayerName(11, "Wall"));
    EXPECT_EQ(LayerMask::NameToLayer("Wall"), 11);
    EXPECT_EQ(LayerMask::LayerToName(11), "Wall");
    EXPECT_FALSE(LayerMask::SetLayerName(10, "Wall")) << "a name names one layer";
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Far"));
    EXPECT_EQ(LayerMask::GetMask({"Default", "Wall", "Nowhere"}), (1 << 0) | (1 << 11));
    EXPECT_TRUE(Debug::Contains("no layer named 'Nowhere'"));
    EXPECT_EQ(LayerMask::LayerToName(40), "");
}

TEST_F(PhysicsTest, RayAgainstOneNamedLayerOnly) {
    LayerMask::SetLayerName(9, "Enemy");
    Box("Crate", {2, 0});
    Box("Ninja", {4, 0}, {1, 1}, false, LayerMask::NameToLayer("Enemy"));
    RaycastHit2D h = Physics2D::Raycast({0, 0}, {1, 0}, 10, LayerMask::GetMask({"Enemy"}));
    ASSERT_TRUE(h);
    EXPECT_EQ(h.collider->name(), "Ninja");
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 3, LayerMask::GetMask({"Enemy"})))
        << "out of range";
}
