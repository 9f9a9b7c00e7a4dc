#pragma once
// A component that shows text (UI text, world text). State dumps report what it shows.
#include <string>

namespace engine {

class TextSource {
public:
    virtual ~TextSource() = default;
    /// The text as currently shown.
    virtual std::string DisplayedText() const = 0;
};

}  // namespace engine
