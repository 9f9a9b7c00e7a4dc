#include "app/StateDump.h"

#include <variant>

#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/TextSource.h"

namespace app {
namespace {
using Json = nlohmann::ordered_json;

void AddObject(const engine::GameObject& o, Json& out) {
    Json j;
    j["path"] = o.path();
    j["name"] = o.name;
    j["tag"] = o.tag;
    j["active"] = o.activeInHierarchy();
    const engine::Vec3 p = o.transform().position();
    j["position"] = Json::array({p.x, p.y, p.z});
    Json comps = Json::array();
    const engine::TextSource* text = nullptr;
    for (engine::Component* c : o.GetComponents<engine::Component>()) {
        comps.push_back(c->TypeName());
        if (!text) text = dynamic_cast<const engine::TextSource*>(c);
    }
    j["components"] = std::move(comps);
    if (text) j["text"] = text->DisplayedText();
    out.push_back(std::move(j));
    for (const engine::Transform* child : o.transform().children())
        if (!child->gameObject().destroyRequested()) AddObject(child->gameObject(), out);
}
}  // namespace

nlohmann::ordered_json StateDump::Build(engine::Engine& engine,
                                        const std::vector<std::string>& log) {
    Json j;
    j["scene"] = engine.activeSceneName();
    j["time"] = engine.time().unscaledTime;
    Json objects = Json::array();
    for (const auto& o : engine.objects())
        if (o && !o->destroyRequested() && !o->transform().parent()) AddObject(*o, objects);
    j["objects"] = std::move(objects);
    Json prefs = Json::object();
    for (const auto& [key, value] : engine::PlayerPrefs::Store().values())
        std::visit([&](const auto& v) { prefs[key] = v; }, value);
    j["prefs"] = std::move(prefs);
    j["log"] = log;
    return j;
}

}  // namespace app
