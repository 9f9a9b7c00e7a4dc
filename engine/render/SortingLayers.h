#pragma once
// The ordered list of sorting layer names; renderers on an earlier layer draw first.
// Starts as {"Background", "Default", "Foreground", "UI"}; scenes may add or replace layers.
#include <string>
#include <vector>

namespace engine {

class SortingLayers {
  public:
    /// Replaces the list (in drawing order).
    static void Set(std::vector<std::string> names);
    /// Appends a layer if it is not listed yet.
    static void Add(const std::string& name);
    /// Position of a layer; an unknown name counts as "Default".
    static int IndexOf(const std::string& name);
    static const std::vector<std::string>& names();
};

}  // namespace engine
