#include "alarm/alarm_check.h"

#include "alarm/alarm_rules.h"
#include "alarm/frm_custom.h"
#include "platform/sound.h"

#include <QThread>
#include <algorithm>
#include <cmath>

namespace tl {

void RestoreAlarm(const Settings& settings, const IClock& clock, IMainFace& face) {
    if (!settings.LightOn) return;
    const bool past = CheckIfBefore(settings, clock);
    face.SetLightVisible(!past);
    if (!past) face.SetStatusCaption(AlarmStatusText(settings));
}

AlarmCheck::AlarmCheck() : pause([](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }) {}

void AlarmCheck::CheckMusic(App& app, IMainFace& face) {
    const LocalMoment now = app.clock.Now();
    const std::optional<LocalMoment> previous = m_previous;
    m_previous = now;
    if (!face.LightVisible()) {
        face.SetStatusCaption(kAlarmNotSet);
        return;
    }
    const Settings& s = app.settings;
    const bool due = AlarmMatches(s, now) || (previous && AlarmMissedSince(s, *previous, now));
    if (!due) return;
    if (s.MusicBolShake)
        ShakeAlert(app, face, pause);
    else
        WindowAlert(app);
}

void ShakeAlert(App& app, IMainFace& face, const std::function<void(int ms)>& pause) {
    app.pump.DoEvents();
    app.sound.Play(app.settings.AlarmPath, kSoundAsync);
    // d x 2 must stay a 16-bit number, as the options dialog keeps it; a larger stored value is cut to that.
    const int speed = std::clamp<int>(app.settings.ShakeSpeed, -409, 409);
    const double d = speed * 40.0;
    // Offsets from the starting place after each of the five moves; every cycle ends where it began. Each move is
    // placed from the start rather than from the window's last position, so the window ends exactly where it was.
    static const int kOffsets[5][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {0, 0}};
    const double left = face.LeftTwips();
    const double top = face.TopTwips();
    const bool moveWindow = face.CanMoveItself();
    for (int cycle = 0; cycle < 20; ++cycle) {
        for (const auto& o : kOffsets) {
            if (moveWindow)
                face.MoveToTwips(left + o[0] * d, top + o[1] * d);
            else // the window cannot place itself: the face moves inside it
                face.SetFaceOffset(QPoint(static_cast<int>(std::lround(o[0] * d / 15.0)),
                                          static_cast<int>(std::lround(o[1] * d / 15.0))));
            face.FlushToScreen();
            if (pause) pause(10);
        }
    }
    face.SetStatusCaption(kAlarmNotSet);
    face.SetLightVisible(false);
    app.pump.DoEvents();
    app.sound.Play(app.settings.AlarmPath, kSoundSync);
}

void WindowAlert(App& app) {
    FrmCustom::Touch(app).ShowAlert();
    app.pump.DoEvents();
    app.sound.Play(app.settings.AlarmPath, kSoundSync);
}

} // namespace tl
