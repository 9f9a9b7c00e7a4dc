// Cost of the engine's frame loop: 10,000 live objects with an empty Update, and creating and
// destroying 1,000 objects from a template.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/BenchTiming.h"
#include "engine/Engine.h"

using namespace engine;
using bench::Median;
using bench::TimeMs;

namespace {
// The override does nothing, so the figures show what the engine spends per object and not the
// work of a game.
struct Empty : Component {
    void Update() override {}
};
}  // namespace

int main() {
    {
        Engine eng;
        for (int i = 0; i < 10000; ++i) NewObject("o")->AddComponent<Empty>();
        eng.Tick(1.0 / 60);  // Start for all
        std::vector<double> frames;
        for (int i = 0; i < 200; ++i) frames.push_back(TimeMs([&] { eng.Tick(1.0 / 60); }));
        std::printf("frame with 10,000 objects (empty Update): median %.3f ms, min %.3f ms\n",
                    Median(frames), *std::min_element(frames.begin(), frames.end()));
    }
    {
        Engine eng;
        eng.RegisterTemplate("Item", [] {
            auto* root = NewObject("Item");
            root->AddComponent<Empty>();
            // Every instance is a parent with one child, so 1,000 items come to 2,000 objects and
            // 2,000 components.
            NewObject("Shadow", &root->transform())->AddComponent<Empty>();
            return root;
        });
        std::vector<double> create, destroy;
        for (int round = 0; round < 30; ++round) {
            std::vector<GameObject*> made;
            // Reserved ahead, so that growing the vector is not timed as part of creation.
            made.reserve(1000);
            create.push_back(TimeMs([&] {
                for (int i = 0; i < 1000; ++i) made.push_back(Instantiate("Item", {float(i), 0, 0}));
            }));
            // Lets the new objects go through their first frame outside both timings.
            eng.Tick(1.0 / 60);
            // The tick is timed together with the Destroy calls, so removal work left to the frame
            // is counted too. The root alone is passed to Destroy, not the "Shadow" child.
            destroy.push_back(TimeMs([&] {
                for (auto* o : made) Destroy(o);
                eng.Tick(1.0 / 60);
            }));
        }
        // With 30 rounds, Median takes the upper middle value, the one at index 15 after sorting.
        std::printf("create 1,000 objects from a template: median %.3f ms\n", Median(create));
        std::printf("destroy 1,000 objects (one frame): median %.3f ms\n", Median(destroy));
    }
    return 0;
}
