#pragma once
// A house advert: what the simulated ad network shows, an advert for one of the app's own
// games. The app gives the network its list (AdsNetwork::SetHouseAdverts).
#include <cstdint>
#include <string>

namespace engine {

struct AdsHouseAdvert {
    /// The game's name, shown large.
    std::string title;
    /// One line under the title.
    std::string tagline;
    /// Picture of the game: a path under assets/ (e.g. "ui/game_chef.svg"); "" for none.
    std::string iconAsset;
    /// Background colour, 0xRRGGBB.
    uint32_t colour = 0x3d7bff;
    /// Where the advert's "get it" line points.
    std::string storeLink;
};

}  // namespace engine
