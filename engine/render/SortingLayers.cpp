/*
 * Holds one list shared by the whole process, whose order gives each name its index by linear
 * search, so replacing the list can change indices obtained earlier.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<std::string>& LayerNames() {
    static std::vector<std::string> v{"Background", "Default", "Foreground", "UI"};
    return v;
}
}  // namespace

void SortingLayers::Set(std::vector<std::string> names) {
    LayerNames() = std::move(names);
}
void SortingLayers::Add(const std::string& name) {
    if (std::find(LayerNames().begin(), LayerNames().end(), name) == LayerNames().end()) LayerNames().push_back(name);
}
int SortingLayers::IndexOf(const std::string& name) {
    const auto& l = LayerNames();
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == name) return static_cast<int>(i);
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == "Default") return static_cast<int>(i);
    // Reached when the list lacks "Default" too, even when it is empty, so 0 need not be a valid
    // index into names().
    return 0;
}
const std::vector<std::string>& SortingLayers::names() {
    return LayerNames();
}

}  // namespace engine
