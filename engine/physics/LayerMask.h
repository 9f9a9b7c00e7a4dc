#pragma once
// Names of the 32 object layers (GameObject::layer) and masks built from them, for the layer
// collision matrix and query masks. The built-in names are "Default" (0), "TransparentFX" (1),
// "Ignore Raycast" (2), "Water" (4) and "UI" (5); the app names the others it uses at start.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
  public:
    /// The layer with this name, or -1 if none has it.
    static int NameToLayer(std::string_view name);
    /// The name of a layer, or "" for an unnamed or out-of-range one.
    static std::string LayerToName(int layer);
    /// Names a layer (0..31); false with a log line when out of range or the name is taken.
    static bool SetLayerName(int layer, std::string name);
    /// The mask with the bits of the named layers; unknown names add nothing (and a log line).
    static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
