/*
 * Checks how face sprites are gathered for a game and how a single one is read from disk. Collect
 * gets its loader as an argument, so its rules on skipping, limits and order are tested with
 * FakeFaces and no files. GetSprite is tested on a real PNG, which is then deleted to show that
 * nothing is cached.
 */
#include "tests/support/TempDir.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "characters/InGameCustomSpriteController.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/render/Bitmap.h"

using characters::InGameCustomSpriteController;

namespace {

// Stands in for the face files: a sprite named after its path, none for the missing ones.
struct FakeFaces {
    std::set<std::string> missing;
    // The path becomes the sprite's name, so Names can turn a result back into the list of paths
    // it came from, in order.
    engine::SpritePtr operator()(const std::string& path) const {
        if (missing.count(path)) return nullptr;
        auto s = std::make_shared<engine::Sprite>();
        s->name = path;
        return s;
    }
};

std::vector<std::string> Names(const std::vector<engine::SpritePtr>& v) {
    std::vector<std::string> out;
    for (auto& s : v) out.push_back(s->name);
    return out;
}

using Paths = std::vector<std::string>;

TEST(InGameCustomSpriteController, CollectSkipsTheDefaultAndCountsMissingFiles) {
    struct Case {
        const char* what;
        Paths paths;
        std::string defaultPath;
        // Limits the paths tried, not the sprites returned: with max 2 and A missing, A and B are
        // tried and just B comes back. A skipped default does not use up a place, so seven paths
        // without B give A, C, D, E, F at max 5.
        int max;
        bool skipDefault;
        std::set<std::string> missing;
        Paths want;
    };
    const Paths five = {"A", "B", "C", "D", "E"};
    const Paths seven = {"A", "B", "C", "D", "E", "F", "G"};
    const Case cases[] = {
        {"skip the default", five, "C", 5, true, {}, {"A", "B", "D", "E"}},
        {"keep the default", five, "C", 5, false, {}, five},
        {"no default, nothing skipped", five, "", 5, true, {}, five},
        {"seven in the file, max 5", seven, "", 5, false, {}, five},
        {"skipped default does not count", seven, "B", 5, true, {}, {"A", "C", "D", "E", "F"}},
        {"a missing file counts", five, "", 2, false, {"A"}, {"B"}},
        {"missing files left out", five, "E", 5, true, {"B", "D"}, {"A", "C"}},
        {"no characters", {}, "", 5, true, {}, {}},
        {"max 0", five, "", 0, false, {}, {}},
    };
    for (const Case& c : cases) {
        FakeFaces faces{c.missing};
        auto got = InGameCustomSpriteController::Collect(c.paths, c.defaultPath, c.max,
                                                         c.skipDefault, false, faces);
        EXPECT_EQ(Names(got), c.want) << c.what;
    }
}

TEST(InGameCustomSpriteController, CollectShufflesUniformlyAndKeepsTheSameFaces) {
    // A fixed seed gives the same shuffles on each run, so the statistical checks below cannot
    // fail now and then.
    engine::Random::InitState(7);
    const Paths five = {"A", "B", "C", "D", "E"};
    FakeFaces faces;
    std::map<std::string, int> firsts;
    std::set<Paths> orders;
    const int runs = 2000;
    for (int i = 0; i < runs; ++i) {
        auto got = Names(InGameCustomSpriteController::Collect(five, "C", 5, true, true, faces));
        // Sorting a copy takes the order out of the comparison, so this checks which faces came
        // back while got keeps the shuffled order.
        Paths sorted = got;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (Paths{"A", "B", "D", "E"}));
        ++firsts[got.front()];
        orders.insert(got);
    }
    // Four faces have 4! = 24 orders, and 2000 runs give each about 83 chances to turn up.
    EXPECT_EQ(orders.size(), 24u) << "every order of four faces turns up";
    // Each face should come first in about 2000 / 4 = 500 runs; 300 to 700 is accepted.
    for (auto& [name, n] : firsts) EXPECT_NEAR(n, runs / 4, runs / 10) << name;
}

TEST(InGameCustomSpriteController, GetSpriteReadsTheFileEachTime) {
    // The process id keeps test processes running at the same time out of each other's folder.
    auto dir = mugloo_test::TempRoot() / ("faces_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "capture.png").string();
    ASSERT_TRUE(engine::Bitmap(500, 500, engine::Color(0, 1, 0, 1)).SavePng(path));

    engine::Debug::Clear();
    EXPECT_EQ(InGameCustomSpriteController::GetSprite(""), nullptr);
    EXPECT_TRUE(engine::Debug::Contains("Path is empty"));

    auto s = InGameCustomSpriteController::GetSprite(path);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->rect, (engine::Rect{0, 0, 500, 500}));
    EXPECT_EQ(s->pivot, (engine::Vec2{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(s->pixelsPerUnit, 100);
    // 500 pixels at 100 pixels per unit make 5 units a side.
    EXPECT_EQ(s->size(), (engine::Vec2{5, 5}));

    // Deleted behind the app's back: no stale copy, a log line, no crash.
    std::filesystem::remove(path);
    EXPECT_EQ(InGameCustomSpriteController::GetSprite(path), nullptr);
    EXPECT_TRUE(engine::Debug::Contains("Couldn't load texture from " + path));
    std::filesystem::remove_all(dir);
}

}  // namespace
