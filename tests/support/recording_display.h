#pragma once
// A display that behaves like the main window's: it starts with every control's visibility at creation and applies
// only the changes a SetTime asks for. Tests read the visibility back by control name.

#include "face/lcd_composer.h"
#include "face/main_controls.h"

#include <string_view>

namespace tl::test {

class RecordingDisplay final : public IDisplayTarget {
public:
    RecordingDisplay() {
        const auto& controls = MainControls();
        for (size_t i = 0; i < controls.size(); ++i)
            m_visible.set(i, controls[i].startVisible);
    }

    void ApplyVisibility(const Visibility& mask, const Visibility& value) override {
        ++calls;
        lastMask = mask;
        const Visibility changed = (m_visible ^ value) & mask;
        if (changed.none()) return;
        changes += static_cast<int>(changed.count());
        m_visible ^= changed;
    }

    bool Visible(std::string_view name) const { return m_visible.test(static_cast<size_t>(Ctl(name))); }
    bool Touched(std::string_view name) const { return lastMask.test(static_cast<size_t>(Ctl(name))); }
    const Visibility& State() const { return m_visible; }

    int calls = 0;
    int changes = 0; // controls whose visibility actually flipped, over all calls
    Visibility lastMask;

private:
    Visibility m_visible;
};

} // namespace tl::test
