/*
 * Implements IMainFace by recording each call into public vectors and counters that tests read
 * back. The lamp and position setters also update the state their getters return, so code that
 * reads back what it set sees it. Picture, colour and background calls are ignored.
 */
#pragma once
// The main window as the features see it, recording what it is told: moves, lamp changes, captions, offsets, blink
// switches.

#include "face/main_face.h"

#include <QPoint>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace tl::test {

class FakeMainFace final : public IMainFace {
public:
    bool LightVisible() const override { return light; }
    void SetLightVisible(bool visible) override {
        lightCalls.push_back(visible);
        light = visible;
    }
    // The caption read back is the last one set, or an empty string before any.
    QString StatusCaption() const override { return captions.empty() ? QString() : captions.back(); }
    void SetStatusCaption(const QString& text) override { captions.push_back(text); }
    double LeftTwips() const override { return m_left; }
    double TopTwips() const override { return m_top; }
    void MoveToTwips(double left, double top) override {
        moves.emplace_back(left, top);
        m_left = left;
        m_top = top;
    }
    bool CanMoveItself() const override { return canMove; }
    void SetFaceOffset(QPoint pixels) override { offsets.push_back(pixels); }
    void FlushToScreen() override { ++flushes; }
    void RefreshNow() override {
        ++refreshes;
        // Runs the test's hook after counting, so a test can act at the moment of the refresh.
        if (onRefresh) onRefresh();
    }
    void SetBlinkTimerEnabled(bool enabled) override { blinkCalls.push_back(enabled); }
    void ShowSeparatorDots() override { ++dotsShown; }
    QWidget* Widget() override { return nullptr; }
    void SetBackgroundPicture(const QImage&) override {}
    void SetPicture(int, const QImage&) override {}
    void SetStatusColor(const QColor&) override {}

    std::vector<std::pair<double, double>> moves;
    std::vector<bool> lightCalls;
    std::vector<QString> captions;
    std::vector<QPoint> offsets;
    // Tests may set light and canMove directly; a direct set is not recorded in lightCalls.
    bool light = false;
    bool canMove = true;
    int flushes = 0;
    int refreshes = 0;
    std::vector<bool> blinkCalls;
    int dotsShown = 0;
    std::function<void()> onRefresh;

private:
    double m_left = 0;
    double m_top = 0;
};

} // namespace tl::test
