/*
 * Build starts at the live objects without a parent, and AddObject recurses through each subtree,
 * appending every object to one flat array. Position and preference floats pass through Tidy on
 * the way in. Keys keep the order in which the code inserts them, because the JSON type is the
 * ordered one.
 */
#include "app/StateDump.h"

#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <variant>

#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/TextSource.h"

namespace app {
namespace {
using Json = nlohmann::ordered_json;

// A float as the shortest decimal that reads back as the same float (0.1f is 0.1, not
// 0.10000000149011612), so dumps are easy to read and compare.
double Tidy(float v) {
    char buf[32];
    // Nine significant digits are enough for any finite float to read back unchanged, so the loop
    // ends with a usable buffer. One third fails at 6 and 7 digits and stops at 8, as 0.33333334.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return std::strtod(buf, nullptr);
}

void AddObject(const engine::GameObject& o, Json& out) {
    Json j;
    j["path"] = o.path();
    j["name"] = o.name;
    j["tag"] = o.tag;
    j["active"] = o.activeInHierarchy();
    const engine::Vec3 p = o.transform().position();
    j["position"] = Json::array({Tidy(p.x), Tidy(p.y), Tidy(p.z)});
    Json comps = Json::array();
    const engine::TextSource* text = nullptr;
    for (engine::Component* c : o.GetComponents<engine::Component>()) {
        comps.push_back(c->TypeName());
        // The first component that shows text wins; the cast gives null for the others.
        if (!text) text = dynamic_cast<const engine::TextSource*>(c);
    }
    j["components"] = std::move(comps);
    if (text) j["text"] = text->DisplayedText();
    out.push_back(std::move(j));
    // A child marked for destruction is left out together with everything below it.
    for (const engine::Transform* child : o.transform().children())
        if (!child->gameObject().destroyRequested()) AddObject(child->gameObject(), out);
}
}  // namespace

nlohmann::ordered_json StateDump::Build(engine::Engine& engine,
                                        const std::vector<std::string>& log) {
    Json j;
    j["scene"] = engine.activeSceneName();
    j["time"] = engine.time().unscaledTime;
    // Typed as an array from the start, so a scene without objects gives [] and not null.
    Json objects = Json::array();
    for (const auto& o : engine.objects())
        if (o && !o->destroyRequested() && !o->transform().parent()) AddObject(*o, objects);
    j["objects"] = std::move(objects);
    Json prefs = Json::object();
    for (const auto& entry : engine::PlayerPrefs::Store().values()) {
        const auto& key = entry.first;
        std::visit(
            [&](const auto& v) {
                // Chosen at compile time for each type the variant can hold, so non-float values
                // are stored as they are.
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>)
                    prefs[key] = Tidy(v);
                else
                    prefs[key] = v;
            },
            entry.second);
    }
    j["prefs"] = std::move(prefs);
    j["log"] = log;
    return j;
}

}  // namespace app
