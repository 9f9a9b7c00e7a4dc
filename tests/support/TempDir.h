#pragma once
// Where tests keep their files: inside this build's own folder, so that two checkouts or two
// builds testing at the same time never share (and clear) each other's folders in /tmp.
#include <filesystem>

namespace mugloo_test {

/// The root for a test's folders, made on first use.
inline std::filesystem::path TempRoot() {
    const std::filesystem::path root = std::filesystem::path(MUGLOO_BINARY_DIR) / "test-tmp";
    std::filesystem::create_directories(root);
    return root;
}

}  // namespace mugloo_test
