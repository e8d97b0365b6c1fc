#include "alarm/alarm_check.h"

#include "alarm/alarm_rules.h"
#include "alarm/frm_custom.h"
#include "face/main_controls.h"
#include "platform/date_text.h"
#include "platform/sound.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace tl {

namespace {

// The alarm's own words for a notification: its message, or its status line when it has none. Plain text.
QString AlarmNoticeBody(const Settings& s) {
    if (s.MusicCustomBol && !s.MusicCustom.trimmed().isEmpty()) return s.MusicCustom;
    return AlarmStatusText(s);
}

// The notification's two actions do what the alert window's "5Min" and OK do.
AlarmNotice RingNotice(App& app) {
    AlarmNotice n;
    n.summary = QStringLiteral("Alarm");
    n.body = AlarmNoticeBody(app.settings);
    App* a = &app;
    n.onSnooze = [a] { FrmCustom::Touch(*a).Snooze(5); };
    n.onOk = [a] { FrmCustom::Touch(*a).cmdOk_Click(); };
    return n;
}

// "7:00:00 AM, Wednesday 9 December 2026"
QString MissedNoticeBody(const LocalMoment& m) {
    const int h12 = m.hour % 12 == 0 ? 12 : m.hour % 12;
    return QStringLiteral("The alarm of %1:%2:%3 %4, %5 %6 %7 %8, did not ring: the computer was asleep or its clock "
                          "moved on.")
        .arg(h12)
        .arg(m.minute, 2, 10, QLatin1Char('0'))
        .arg(m.second, 2, 10, QLatin1Char('0'))
        .arg(m.hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"))
        .arg(QLatin1String(EnglishWeekdayName(m.dayOfWeek)))
        .arg(m.day)
        .arg(QLatin1String(EnglishMonthName(m.month)))
        .arg(m.year);
}

} // namespace

void RestoreAlarm(const Settings& settings, const IClock& clock, IMainFace& face) {
    if (!settings.LightOn) return;
    const bool past = CheckIfBefore(settings, clock);
    face.SetLightVisible(!past);
    if (!past) face.SetStatusCaption(AlarmStatusText(settings));
}

bool AlarmCheck::IsLastHandled(const std::optional<LocalMoment>& moment) const {
    return moment && m_lastHandled && WallMsBetween(*moment, *m_lastHandled) == 0;
}

void AlarmCheck::Handled(const std::optional<LocalMoment>& moment) {
    if (!moment) return;
    if (!IsLastHandled(moment)) m_steppedBackSince = false;
    m_lastHandled = moment;
}

void AlarmCheck::CheckMusic(App& app, IMainFace& face) {
    const LocalMoment now = app.clock.Now();
    const std::optional<LocalMoment> previous = m_previous;
    m_previous = now;
    if (previous && m_lastHandled && WallMsBetween(*previous, now) < 0) m_steppedBackSince = true;
    if (!face.LightVisible()) {
        face.SetStatusCaption(kAlarmNotSet);
        return;
    }
    const Settings& s = app.settings;
    std::optional<LocalMoment> moment;
    if (AlarmMatches(s, now)) {
        // Within the alarm's second every tick rings again (a sound shorter than a second), unless the clock went
        // back over a moment already rung.
        moment = AlarmMomentOn(s, now.year, now.month, now.day);
        if (m_steppedBackSince && IsLastHandled(moment)) return;
    } else {
        if (!previous) return; // the first tick after start: start-up has judged a saved alarm already
        moment = AlarmPassedBetween(s, *previous, now);
        if (!moment || IsLastHandled(moment)) return;
        if (WallMsBetween(*moment, now) > kLateRingLimitMs) {
            Handled(moment);
            app.notifier.Notify({QStringLiteral("Missed alarm"), MissedNoticeBody(*moment), {}, {}});
            return;
        }
    }
    Handled(moment);
    if (s.MusicBolShake)
        ShakeAlert(app, face);
    else
        WindowAlert(app);
}

void ShakeAlert(App& app, IMainFace& face) {
    app.pump.DoEvents();
    const QString sound = AlarmSoundFile(app.settings, app.programFolder);
    app.notifier.Notify(RingNotice(app));
    app.sound.Play(sound, kSoundAsync);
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
                face.SetFaceOffset(QPoint(static_cast<int>(std::lround(o[0] * d / kTwipsPerPixel)),
                                          static_cast<int>(std::lround(o[1] * d / kTwipsPerPixel))));
            face.FlushToScreen();
            app.pump.Hold(10);
        }
    }
    face.SetStatusCaption(kAlarmNotSet);
    face.SetLightVisible(false);
    // The face at rest, lamp out, is on screen before the synchronous sound holds the thread.
    face.FlushToScreen();
    app.pump.DoEvents();
    app.sound.Play(sound, kSoundSync);
}

void WindowAlert(App& app) {
    QPointer<FrmCustom> alert = &FrmCustom::Touch(app);
    alert->ShowAlert();
    // The synchronous sound holds the thread: the window manager must have mapped the alert and Qt painted it first,
    // or it stays black (or unmapped) for the whole sound. Bounded, so a window manager that never maps it cannot
    // hold the alarm's sound back.
    app.pump.DoEventsUntil([&alert] { return !alert || !alert->isVisible() || alert->PaintedSinceShown(); },
                           kAlertPaintWaitMs);
    app.notifier.Notify(RingNotice(app));
    app.sound.Play(AlarmSoundFile(app.settings, app.programFolder), kSoundSync);
}

} // namespace tl
