/*
 * Covers scene loading, object lookup, transform arithmetic and event subscriptions. The fixture
 * registers two small scenes whose builders run when a tick carries out the requested load, so
 * lookups come after a tick. The transform and event tests create their own Engine and need no
 * scene.
 */
#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/Engine.h"

using namespace engine;

namespace {
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng.RegisterScene("Preload", [] {
            auto* hub = NewObject("Hub");
            // Marks Hub to outlive its scene, while PreloadOnly has no such mark and must vanish
            // with it.
            DontDestroyOnLoad(hub);
            NewObject("PreloadOnly");
        });
        eng.RegisterScene("Home", [] {
            auto* canvas = NewObject("Canvas");
            auto* panel = NewObject("Panel", &canvas->transform());
            // Two objects carry the tag "Button" but one of them is inactive, so a tag search has
            // to return one.
            NewObject("OnClickStart", &panel->transform())->tag = "Button";
            auto* hidden = NewObject("Hidden", &panel->transform());
            hidden->tag = "Button";
            hidden->SetActive(false);
        });
        // The order gives the positions: Preload is 0 and Home is 1.
        eng.SetSceneList({"Preload", "Home"});
    }
    Engine eng;
};
}  // namespace

TEST_F(SceneTest, LoadingByPositionAndNameKeepsOnlySurvivors) {
    std::vector<std::string> loaded;
    eng.sceneLoaded.Subscribe([&](const std::string& n) { loaded.push_back(n); });
    ASSERT_TRUE(eng.LoadScene(0));
    eng.Tick(1.0 / 60);
    EXPECT_EQ(eng.activeSceneName(), "Preload");
    EXPECT_EQ(eng.activeSceneIndex(), 0);
    ASSERT_TRUE(SceneManager::LoadScene("Home"));
    EXPECT_NE(eng.Find("PreloadOnly"), nullptr) << "loads happen between frames";
    eng.Tick(1.0 / 60);
    EXPECT_EQ(eng.Find("PreloadOnly"), nullptr);
    EXPECT_NE(eng.Find("Hub"), nullptr);
    EXPECT_NE(eng.Find("Canvas/Panel/OnClickStart"), nullptr);
    // One notification per completed load, in order; the requests themselves do not notify.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Preload", "Home"}));
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndChangesNothing) {
    eng.LoadScene("Home");
    eng.Tick(1.0 / 60);
    Debug::Clear();
    EXPECT_FALSE(eng.LoadScene("Nowhere"));
    // The scene list has two entries, so position 7 is out of range.
    EXPECT_FALSE(eng.LoadScene(7));
    eng.Tick(1.0 / 60);
    EXPECT_TRUE(Debug::Contains("Nowhere"));
    EXPECT_EQ(eng.activeSceneName(), "Home");
    EXPECT_NE(eng.Find("Canvas"), nullptr);
}

TEST_F(SceneTest, FindSkipsInactiveObjectsAndFindsByTagAndType) {
    eng.LoadScene("Home");
    eng.Tick(1.0 / 60);
    EXPECT_EQ(eng.Find("Hidden"), nullptr);
    // The full path does exist, so the failed lookup above is due to the inactive state.
    EXPECT_NE(eng.FindIncludingInactive("Canvas/Panel/Hidden"), nullptr);
    EXPECT_EQ(eng.FindGameObjectsWithTag("Button").size(), 1u);
    EXPECT_EQ(eng.FindWithTag("Button")->name, "OnClickStart");
    EXPECT_EQ(eng.Find("Panel/OnClickStart"), nullptr) << "a path starts at a root";
    struct Marker : Component {};
    eng.Find("Canvas/Panel")->AddComponent<Marker>();
    EXPECT_EQ(&eng.FindObjectOfType<Marker>()->gameObject(), eng.Find("Canvas/Panel"));
    // The marker sits on Panel, so it is reached downwards from Canvas here and upwards from the
    // button below.
    EXPECT_EQ(eng.Find("Canvas")->GetComponentInChildren<Marker>(), eng.FindObjectOfType<Marker>());
    EXPECT_EQ(eng.Find("Canvas/Panel/OnClickStart")->GetComponentInParent<Marker>(),
              eng.FindObjectOfType<Marker>());
}

TEST(TransformTest, WorldAndLocalValuesFollowTheParentChain) {
    Engine eng;
    auto* parent = NewObject("P");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    parent->transform().SetLocalScale({2, 2, 1});
    auto* child = NewObject("C", &parent->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    // Scale, then rotation, then offset: (1,0,0) doubles to (2,0,0), turns by 90 degrees to
    // (0,2,0) and moves to (10,2,0).
    const Vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(child->transform().eulerAngles().z, 90, 1e-5);
    EXPECT_EQ(child->transform().lossyScale(), Vec3(2, 2, 1));

    // The same steps backwards: less the parent's position this is (0,4,0), turned back it is
    // (4,0,0), and halved it is (2,0,0).
    child->transform().SetPosition({10, 4, 0});
    EXPECT_NEAR(child->transform().localPosition().x, 2, 1e-5);
    EXPECT_NEAR(child->transform().localPosition().y, 0, 1e-5);

    // Without a parent, local and world values are the same, so the child takes over the parent's
    // turn and scale as its own.
    child->transform().SetParent(nullptr);  // world values stay
    EXPECT_NEAR(child->transform().position().y, 4, 1e-5);
    EXPECT_NEAR(child->transform().localEulerAngles().z, 90, 1e-5);
    EXPECT_EQ(child->transform().localScale(), Vec3(2, 2, 1));

    child->transform().SetParent(&parent->transform());
    // The child hangs below parent again, so this would make parent its own ancestor; it stays a
    // root instead.
    parent->transform().SetParent(&child->transform());  // a cycle is refused
    EXPECT_EQ(parent->transform().parent(), nullptr);
}

TEST(EventTest, SubscribersAreNeverCalledAfterTheyAreGone) {
    Engine eng;
    Event<int> ev;
    struct Listener : Component {
        int sum = 0;
        ScopedConnection conn;
        void OnEvent(int v) { sum += v; }
    };
    auto* a = NewObject("A")->AddComponent<Listener>();
    auto* b = NewObject("B")->AddComponent<Listener>();
    // Tied to the component and its method, with no connection kept: destroying the object has to
    // end it.
    ev.Subscribe(a, &Listener::OnEvent);
    b->conn = ev.Subscribe(*b, [b](int v) { b->sum += v; });
    int plain = 0;
    // The handler captures c by reference and uses it when the event fires, by which time
    // Subscribe has returned and c is assigned.
    Connection c = ev.Subscribe([&](int v) {
        plain += v;
        c.Disconnect();  // from inside a handler
    });
    ev.Invoke(1);
    EXPECT_EQ(a->sum, 1);
    EXPECT_EQ(b->sum, 1);
    EXPECT_EQ(plain, 1);
    b->conn.Disconnect();
    Destroy(&a->gameObject());
    // Destroy takes effect at the end of the frame, so the listener is gone only after this tick.
    eng.Tick(0.016);
    ev.Invoke(5);
    EXPECT_EQ(b->sum, 1);
    EXPECT_EQ(plain, 1);
    // All three ways out count: a destroyed listener, a connection dropped from outside and one
    // dropped from within its handler.
    EXPECT_EQ(ev.subscriberCount(), 0u);
}
