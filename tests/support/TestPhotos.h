#pragma once
// Real photographs for the face tests (tools/test-photos.sh puts them in place; tools/test.sh
// runs it and sets MUGLOO_TEST_PHOTOS).
#include <cstdlib>
#include <string>

namespace mugloo_test {

inline std::string TestPhotoDir() {
    if (const char* dir = std::getenv("MUGLOO_TEST_PHOTOS"); dir && *dir) return dir;
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    return (cache && *cache ? std::string(cache) : std::string(home ? home : "") + "/.cache") +
           "/mugloo/test-photos";
}

/// Full path of a test photo (astronaut.png, chelsea.png, coffee.png, rocket.jpg).
inline std::string TestPhoto(const std::string& name) { return TestPhotoDir() + "/" + name; }

}  // namespace mugloo_test
