/*
 * Pins down the order in which the engine calls component hooks, from scene build to destruction.
 * Recorder components append to the global g_calls, and the tests compare that list with an exact
 * sequence, so one extra, lost or reordered call fails them. Engine work is deferred: scene loads,
 * Start and destruction happen inside Tick, which is why most tests act, tick and then look. Where
 * setup calls would get in the way, g_calls is cleared just before the part under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

using namespace engine;

namespace {
std::vector<std::string> g_calls;

// Records every lifecycle call as "<object>.<call>".
class Recorder : public Component {
public:
    // Replaces the object's name in the log when set. As a plain field it also shows whether a
    // clone has received its source's values.
    std::string label;
    void Awake() override { g_calls.push_back(Id() + ".Awake"); }
    void OnEnable() override { g_calls.push_back(Id() + ".OnEnable"); }
    void Start() override { g_calls.push_back(Id() + ".Start"); }
    void FixedUpdate() override { if (logFrames) g_calls.push_back(Id() + ".FixedUpdate"); }
    void Update() override { if (logFrames) g_calls.push_back(Id() + ".Update"); }
    void LateUpdate() override { if (logFrames) g_calls.push_back(Id() + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(Id() + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(Id() + ".OnDestroy"); }
    // Turning this off silences the three per-frame hooks, so a test can tick freely and still
    // compare a short exact list.
    bool logFrames = true;

private:
    std::string Id() const { return label.empty() ? name() : label; }
};

// Resolves another object by name in Awake, which only works if the whole scene exists.
class Finder : public Component {
public:
    // Stays empty if "Later" does not exist yet when Awake runs, which is how a too early Awake
    // would show.
    Ref<GameObject> found;
    void Awake() override { found = GameObject::Find("Later"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The list is a global and outlives the fixture, so entries of an earlier test would otherwise
    // lead the next comparison.
    void SetUp() override { g_calls.clear(); }
    Engine eng;
};
}  // namespace

TEST_F(LifecycleTest, SceneObjectsAwakeAfterTheBuildThenStartBeforeTheFirstFrame) {
    eng.RegisterScene("S", [] {
        auto* a = NewObject("A");
        auto* r = a->AddComponent<Recorder>();
        r->label = "A";  // set by the builder after AddComponent: Awake must see it
        NewObject("B")->AddComponent<Recorder>()->label = "B";
        EXPECT_TRUE(g_calls.empty()) << "nothing is awoken while the scene is being built";
    });
    ASSERT_TRUE(eng.LoadScene("S"));
    // The requested load is carried out here and followed by one whole frame. The 0.02 s step
    // gives exactly one FixedUpdate per recorder in the list below.
    eng.Tick(0.02);
    const std::vector<std::string> expected = {
        "A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start",
        "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(LifecycleTest, AwakeCanFindObjectsCreatedLaterInTheSameScene) {
    Finder* finder = nullptr;
    eng.RegisterScene("S", [&] {
        finder = NewObject("First")->AddComponent<Finder>();
        NewObject("Later");
    });
    eng.LoadScene("S");
    // Carries out the load, Awake included, without running a frame.
    eng.ProcessPendingSceneLoad();
    ASSERT_TRUE(finder->found);
    EXPECT_EQ(finder->found->name, "Later");
}

TEST_F(LifecycleTest, TemplateObjectCreatedDuringPlayStartsNextFrameAndDiesInOrder) {
    eng.RegisterTemplate("Thing", [] {
        auto* root = NewObject("Thing");
        root->AddComponent<Recorder>();
        auto* child = NewObject("Child", &root->transform());
        child->AddComponent<Recorder>();
        return root;
    });
    struct Spawner : Component {
        Ref<GameObject> spawned;
        void Update() override {
            // The reference becomes true after the first spawn, so later frames add no second
            // Thing.
            if (!spawned) {
                g_calls.push_back("spawn");
                spawned = Instantiate("Thing", {1, 2, 0});
                g_calls.push_back("spawned");
            }
        }
    };
    auto* sp = NewObject("Spawner")->AddComponent<Spawner>();
    eng.Tick(1.0 / 60);  // Spawner starts and spawns during Update
    // The Awake and OnEnable calls fall between the two markers, so they run inside Instantiate.
    // The recorders still log frames here, so the list also shows that a new object gets neither
    // Start nor LateUpdate in the frame that spawned it.
    std::vector<std::string> frame1 = {"spawn", "Thing.Awake", "Thing.OnEnable",
                                       "Child.Awake", "Child.OnEnable", "spawned"};
    EXPECT_EQ(g_calls, frame1);
    ASSERT_TRUE(sp->spawned);
    EXPECT_EQ(sp->spawned->transform().position(), Vec3(1, 2, 0));

    g_calls.clear();
    // With frame calls silenced, the next tick should leave just the two delayed Start calls.
    for (auto* r : sp->spawned->GetComponentsInChildren<Recorder>()) r->logFrames = false;
    eng.Tick(1.0 / 60);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Thing.Start", "Child.Start"}));

    g_calls.clear();
    Destroy(sp->spawned.get());
    EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the frame";
    eng.Tick(1.0 / 60);
    // Both objects are disabled before either is destroyed, parent first in each round.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Thing.OnDisable", "Child.OnDisable",
                                                 "Thing.OnDestroy", "Child.OnDestroy"}))
        << "the Thing dies at the end of the frame in which it was destroyed";
    EXPECT_FALSE(sp->spawned);
}

TEST_F(LifecycleTest, DeactivationDisablesChildrenAndReactivationReenables) {
    auto* parent = NewObject("P");
    auto* child = NewObject("C", &parent->transform());
    child->AddComponent<Recorder>()->logFrames = false;
    eng.Tick(0.016);
    g_calls.clear();
    parent->SetActive(false);
    // The child's own flag stays true; it is inactive in the hierarchy because its parent is.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    child->GetComponent<Recorder>()->SetEnabled(false);
    // The first two entries come from switching the parent off and on, the last from disabling the
    // component itself while its object stays active.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"C.OnDisable", "C.OnEnable", "C.OnDisable"}));
}

TEST_F(LifecycleTest, ComponentsOfInactiveObjectsAwakeOnFirstActivation) {
    auto* obj = NewObject("X");
    obj->SetActive(false);
    // Added while the object is inactive, so even Awake is held back, not just OnEnable and Start.
    obj->AddComponent<Recorder>()->logFrames = false;
    eng.Tick(0.016);
    EXPECT_TRUE(g_calls.empty());
    obj->SetActive(true);
    eng.Tick(0.016);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"X.Awake", "X.OnEnable", "X.Start"}));
}

TEST_F(LifecycleTest, DestroyedReferencesReadAsAbsent) {
    auto* obj = NewObject("Doomed");
    auto* comp = obj->AddComponent<Recorder>();
    Ref<GameObject> objRef(obj);
    Ref<Recorder> compRef(comp);
    // A copied reference must be cleared as well, not just the one made from the raw pointer.
    Ref<Recorder> copy = compRef;
    Destroy(obj);
    EXPECT_TRUE(objRef) << "still there until the end of the frame";
    eng.Tick(0.016);
    EXPECT_FALSE(objRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_EQ(eng.Find("Doomed"), nullptr);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    auto* obj = NewObject("O");
    auto* r = obj->AddComponent<Recorder>();
    r->logFrames = false;
    Ref<Recorder> ref(r);
    eng.Tick(0.016);
    g_calls.clear();
    // Given a component instead of an object, Destroy removes that component alone; obj stays
    // usable below.
    Destroy(r);
    eng.Tick(0.016);
    EXPECT_FALSE(ref);
    EXPECT_EQ(obj->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"O.OnDisable", "O.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
    Ref<GameObject> obj(NewObject("Later"));
    Destroy(obj.get(), 0.5f);
    // 29 frames are about 0.483 s, just short of the 0.5 s delay; two more make about 0.517 s.
    eng.RunFrames(29, 1.0 / 60);
    EXPECT_TRUE(obj);
    eng.RunFrames(2, 1.0 / 60);
    EXPECT_FALSE(obj);
}

TEST_F(LifecycleTest, CloneCopiesChildrenFieldsAndActiveState) {
    auto* src = NewObject("Src");
    src->tag = "Enemy";
    src->transform().SetPosition({3, 4, 0});
    src->AddComponent<Recorder>()->label = "copied";
    auto* kid = NewObject("Kid", &src->transform());
    kid->SetActive(false);
    // Lets the source go through its own Awake and Start first, so that after the clear the log
    // starts with the clone's calls.
    eng.Tick(0.016);
    g_calls.clear();
    GameObject* copy = Instantiate(*src);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Src(Clone)");
    EXPECT_EQ(copy->tag, "Enemy");
    EXPECT_EQ(copy->transform().position(), Vec3(3, 4, 0));
    ASSERT_EQ(copy->transform().childCount(), 1);
    EXPECT_FALSE(copy->transform().GetChild(0)->gameObject().activeSelf());
    auto* rc = copy->GetComponent<Recorder>();
    ASSERT_NE(rc, nullptr);
    EXPECT_NE(rc, src->GetComponent<Recorder>());
    EXPECT_EQ(rc->label, "copied");
    // The label must be copied before Awake runs; otherwise the entry would carry the clone's
    // name, "Src(Clone).Awake".
    EXPECT_EQ(g_calls.front(), "copied.Awake");
}

TEST_F(LifecycleTest, HandlersThatDestroyDuringDestructionDoNotCrash) {
    // Destroys another object and creates a new one while destruction is under way. A and B point
    // at each other, so destroying A reaches B, whose handler may ask for A again.
    struct Chain : Component {
        Ref<GameObject> next;
        void OnDestroy() override {
            if (next) Destroy(next.get());
            Instantiate("Spark");
        }
    };
    eng.RegisterTemplate("Spark", [] { return NewObject("Spark"); });
    auto* a = NewObject("A");
    auto* b = NewObject("B");
    a->AddComponent<Chain>()->next = b;
    b->AddComponent<Chain>()->next = a;
    Destroy(a);
    eng.Tick(0.016);
    EXPECT_EQ(eng.Find("A"), nullptr);
    EXPECT_EQ(eng.Find("B"), nullptr);
    // One spark per OnDestroy: a handler run twice would leave more than two. One tick has to
    // finish the whole chain.
    EXPECT_EQ(eng.FindGameObjectsWithTag("Untagged").size(), 2u);  // two sparks
}
