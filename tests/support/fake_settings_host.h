#pragma once
// The main window as the settings code sees it, recording what it is told: moves, lamp changes and captions.

#include "core/settings_io.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace tl::test {

class FakeSettingsHost final : public ISettingsHost {
public:
    void MoveToTwips(double left, double top) override {
        moves.emplace_back(left, top);
        m_left = left;
        m_top = top;
    }
    double LeftTwips() const override { return m_left; }
    double TopTwips() const override { return m_top; }
    void SetLightVisible(bool visible) override {
        lightCalls.push_back(visible);
        light = visible;
    }
    bool LightVisible() const override { return light; }
    void SetStatusCaption(const QString& text) override { captions.push_back(text); }

    std::vector<std::pair<double, double>> moves;
    std::vector<bool> lightCalls;
    std::vector<QString> captions;
    bool light = false;

private:
    double m_left = 0;
    double m_top = 0;
};

} // namespace tl::test
