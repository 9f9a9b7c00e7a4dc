#pragma once
// The app-wide sound preference "Mute" (1: sound off). Read afresh every time: the last
// press in any scene decides for all scenes. Writing saves the store at once.
#include "engine/PlayerPrefs.h"

namespace shell {

inline constexpr const char* kMuteKey = "Mute";

inline bool IsMuted() {
    return engine::PlayerPrefs::GetInt(kMuteKey, 0) == 1;
}
inline void StoreMuted(bool muted) {
    engine::PlayerPrefs::SetInt(kMuteKey, muted ? 1 : 0);
    engine::PlayerPrefs::Save();
}

}  // namespace shell
