#pragma once
// A control that offers a list of options (a drop-down list). Scripts select by index.

namespace engine {

class OptionList {
public:
    virtual ~OptionList() = default;
    virtual int optionCount() const = 0;
    virtual int selectedIndex() const = 0;
    /// Selects option `index` as a player would, raising the value-changed event if it changed.
    virtual void SelectOption(int index) = 0;
};

}  // namespace engine
