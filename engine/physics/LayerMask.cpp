/*
 * Keeps one table of 32 layer names for the whole process and finds a name by scanning it, so
 * masks are built by one scan per name. An empty entry marks an unnamed layer.
 */
#include "engine/physics/LayerMask.h"

#include <array>
#include <utility>

#include "engine/Debug.h"

namespace engine {
namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Without this test an empty name would match the first unnamed entry, layer 3 in the built-in
    // table.
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < 32; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return "";
    return Names()[static_cast<size_t>(layer)];
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        Debug::Log("layer " + std::to_string(layer) + " is not in 0..31; '" + name + "' not named");
        return false;
    }
    const int existing = NameToLayer(name);
    // A layer may be given its own name again, and an empty name yields -1 here, so it clears the
    // entry.
    if (existing >= 0 && existing != layer) {
        Debug::Log("layer name '" + name + "' already names layer " + std::to_string(existing));
        return false;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    // Unsigned, so that layer 31 can be shifted in; "Water" and "UI" give 16 | 32 = 48.
    unsigned mask = 0;
    for (std::string_view n : names) {
        const int l = NameToLayer(n);
        if (l < 0)
            Debug::Log("no layer named '" + std::string(n) + "'");
        else
            mask |= 1u << l;
    }
    return static_cast<int>(mask);
}

}  // namespace engine
