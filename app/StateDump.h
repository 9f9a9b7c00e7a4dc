#pragma once
// The state of a running app as one JSON object, for the automation runner's `dump`:
//   {"scene": name, "time": seconds since start (game clock, unscaled),
//    "objects": [{"path", "name", "tag", "active" (in hierarchy), "position": [x, y, z] (world),
//                 "components": [type names], "text" (only when a component shows text)}],
//    "prefs": {key: value}, "log": [lines]}
// Objects are listed depth first from the roots, roots in creation order; inactive ones too.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

class StateDump {
  public:
    /// The state of `engine` with the current preference store and the given log lines.
    static nlohmann::ordered_json Build(engine::Engine& engine,
                                        const std::vector<std::string>& log);
};

}  // namespace app
