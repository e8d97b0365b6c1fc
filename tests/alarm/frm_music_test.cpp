// The alarm set-up dialog: load, its controls and keys, fast select, the small handlers, OK's steps and messages,
// Cancel and the close box.
#include "alarm/alarm_rules.h"
#include "alarm/frm_music.h"
#include "support/fake_main_face.h"
#include "support/test_app.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tl {
namespace {

QStringList Entries(const QComboBox* c) {
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

class FrmMusicTest : public ::testing::Test {
protected:
    FrmMusicTest() {
        t.app().mainFace = [this]() -> IMainFace& { return face; };
        t.clock.Set(2001, 12, 12, 15, 7, 9); // Wednesday 12 December 2001, 3:07:09 PM
        face.light = true;
    }
    FrmMusic& Open() {
        FrmMusic& d = FrmMusic::Open(t.app());
        QApplication::setActiveWindow(&d);
        return d;
    }
    void Enter(FrmMusic& d, const char* hour, const char* minute, const char* second) {
        d.txtHour->setText(QString::fromLatin1(hour));
        d.txtMin->setText(QString::fromLatin1(minute));
        d.txtSec->setText(QString::fromLatin1(second));
    }
    bool Loaded() { return t.app().registry.Find<FrmMusic>() != nullptr; }

    test::TestApp t;
    test::FakeMainFace face;
};

// Guards load on a Wednesday in December 2001 at 3:07:09 PM: the date lists, the time boxes, the designator and the
// defaults of the other controls.
TEST_F(FrmMusicTest, LoadFillsTheListsAndThePresentTime) {
    FrmMusic& d = Open();
    EXPECT_EQ(d.windowTitle(), "Form1");
    EXPECT_EQ(d.size(), QSize(410, 196));
    EXPECT_EQ(Entries(d.cboDay),
              (QStringList{"<Today>", "Thursday", "Friday", "Saturday", "Sunday", "Monday", "Tuesday"}));
    QStringList months{"<This Month>"};
    for (const char* m :
         {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November"})
        months << m;
    EXPECT_EQ(Entries(d.cboMonth), months);
    QStringList years{"<This Year>"};
    for (int y = 2002; y <= 2021; ++y)
        years << QString::number(y);
    EXPECT_EQ(Entries(d.cboYear), years);
    EXPECT_EQ(Entries(d.cboFastSelect), (QStringList{" ", "5 Min Later", "10 Min Later", "15 Min Later", "20 Min Later",
                                                     "30 Min Later", "45 Min Later"}));
    EXPECT_EQ(d.cboFastSelect->currentIndex(), -1);
    EXPECT_EQ(Entries(d.cboImportance), (QStringList{"Low(Green)", "Medium(Yellow)", "High(Red)"}));
    EXPECT_EQ(d.txtHour->text(), "03");
    EXPECT_EQ(d.txtMin->text(), "07");
    EXPECT_EQ(d.txtSec->text(), "09");
    EXPECT_EQ(d.cboAmPm->currentText(), "PM");
    for (QComboBox* c : {d.cboDay, d.cboMonth, d.cboYear, d.cboImportance})
        EXPECT_EQ(c->currentIndex(), 0);
    EXPECT_TRUE(d.optWin->isChecked());
    EXPECT_FALSE(d.txtCustom->isEnabled());
    EXPECT_EQ(d.txtCustom->maxLength(), 350);
    EXPECT_EQ(d.txtHour->maxLength(), 2);
    EXPECT_EQ(d.txtCustom->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Button));
    EXPECT_TRUE(d.cboImportance->isEnabled());
    EXPECT_EQ(d.windowModality(), Qt::WindowModal);
}

// Guards the tab order and the access keys: a label's or frame's key focuses the next control, an option's key
// chooses it (and writes Settings at once), Esc cancels.
TEST_F(FrmMusicTest, TabOrderAndAccessKeys) {
    FrmMusic& d = Open();
    const std::vector<QWidget*> order = {d.cboFastSelect, d.txtHour,   d.txtMin,        d.txtSec,   d.cboAmPm,
                                         d.cboDay,        d.cboMonth,  d.cboYear,       d.optShake, d.optWin,
                                         d.optCus,        d.txtCustom, d.cboImportance, d.cmdOK,    d.cmdCancel};
    std::vector<QWidget*> chain;
    QWidget* w = d.cboFastSelect;
    do {
        if (w->focusPolicy() & Qt::TabFocus && d.isAncestorOf(w)) chain.push_back(w);
        w = w->nextInFocusChain();
    } while (w != d.cboFastSelect && chain.size() < 40);
    EXPECT_EQ(chain, order);

    struct Key {
        Qt::Key key;
        QWidget* focus;
    };
    for (const Key k : {Key{Qt::Key_F, d.cboFastSelect}, Key{Qt::Key_S, d.txtSec}, Key{Qt::Key_A, d.cboAmPm},
                        Key{Qt::Key_Y, d.cboDay}, Key{Qt::Key_R, d.cboYear}, Key{Qt::Key_N, d.cboImportance},
                        Key{Qt::Key_T, d.cboFastSelect}, Key{Qt::Key_D, d.cboDay}, Key{Qt::Key_E, d.optWin},
                        Key{Qt::Key_I, d.cboImportance}, Key{Qt::Key_H, d.txtHour}, Key{Qt::Key_M, d.txtMin}}) {
        QTest::keyClick(&d, k.key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), k.focus)
            << QKeySequence(k.key).toString().toStdString() << " went to "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    }
    QTest::keyClick(&d, Qt::Key_K, Qt::AltModifier);
    EXPECT_TRUE(d.optShake->isChecked());
    EXPECT_TRUE(t.settings().MusicBolShake);
    EXPECT_FALSE(d.cboImportance->isEnabled());
    QTest::keyClick(&d, Qt::Key_U, Qt::AltModifier);
    EXPECT_TRUE(t.settings().MusicCustomBol);
    EXPECT_FALSE(t.settings().MusicBolShake);
    EXPECT_TRUE(d.txtCustom->isEnabled());
    EXPECT_EQ(d.txtCustom->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    QTest::keyClick(&d, Qt::Key_W, Qt::AltModifier);
    EXPECT_FALSE(t.settings().MusicCustomBol);
    EXPECT_FALSE(d.txtCustom->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(Loaded());
    EXPECT_FALSE(face.light);
}

// Guards fast select: the entries' minutes, the carry into the hour with the designator, the day moving on past
// midnight, and a typed key returning the list to its blank entry.
TEST_F(FrmMusicTest, FastSelect) {
    t.clock.Set(2001, 12, 12, 14, 55, 0);
    FrmMusic& d = Open();
    d.cboFastSelect->setCurrentIndex(2);
    EXPECT_EQ(d.txtHour->text(), "3");
    EXPECT_EQ(d.txtMin->text(), "5");
    EXPECT_EQ(d.cboAmPm->currentText(), "PM");
    // Typing in the hour box: the list goes blank, the minutes show the present minute, the key lands.
    d.txtHour->setFocus();
    d.txtHour->selectAll();
    QTest::keyClick(d.txtHour, Qt::Key_4);
    EXPECT_EQ(d.cboFastSelect->currentIndex(), 0);
    EXPECT_EQ(d.txtMin->text(), "55");
    EXPECT_EQ(d.txtHour->text(), "4");
    // Typing in the minutes box keeps what is typed there.
    d.cboFastSelect->setCurrentIndex(5);
    d.txtMin->setFocus();
    QTest::keyClick(d.txtMin, Qt::Key_2);
    QTest::keyClick(d.txtMin, Qt::Key_0);
    EXPECT_EQ(d.txtMin->text(), "20");
    d.cmdCancel->click();

    t.clock.Set(2001, 12, 12, 23, 58, 0);
    FrmMusic& late = Open();
    late.cboFastSelect->setCurrentIndex(1);
    EXPECT_EQ(late.txtHour->text(), "12");
    EXPECT_EQ(late.txtMin->text(), "3");
    EXPECT_EQ(late.cboAmPm->currentText(), "AM");
    EXPECT_EQ(late.cboDay->currentText(), "Thursday");
    EXPECT_EQ(late.cboMonth->currentIndex(), 0);
}

struct FastRun {
    const char* name;
    int year, month, day, hour, minute, second; // the present moment, which the dialog opens on
    std::vector<int> entries;                   // chosen one after another
    const char* stored;                         // the status line after OK
};

// Chooses the entries in turn, with Down and Up in the focused list (passing every entry between, as a user does) or
// by index, then presses OK with Enter in the list or with a click.
void ChooseAndOk(FrmMusic& d, const std::vector<int>& entries, bool byKeys) {
    if (byKeys) d.cboFastSelect->setFocus();
    for (const int entry : entries) {
        if (!byKeys) {
            d.cboFastSelect->setCurrentIndex(entry);
            continue;
        }
        for (int guard = 0; d.cboFastSelect->currentIndex() != entry && guard < 10; ++guard)
            QTest::keyClick(d.cboFastSelect, d.cboFastSelect->currentIndex() < entry ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(d.cboFastSelect->currentIndex(), entry);
    }
    if (byKeys)
        QTest::keyClick(d.cboFastSelect, Qt::Key_Return);
    else
        d.cmdOK->click();
}

std::vector<int> FiftyInARow() {
    std::vector<int> v;
    for (int i = 0; i < 50; ++i)
        v.push_back(1 + i % 6); // ends on entry 2, "10 Min Later"
    return v;
}

// Guards fast select by keyboard and by index: each entry stores its own moment from the present, however it was
// reached (entries after a carry moved the date lists on again from where the previous entry left them, and an
// entry without a carry kept the hour and date an earlier entry had set).
TEST_F(FrmMusicTest, FastSelectStoresTheEntrysOwnMoment) {
    const FastRun runs[] = {
        {"5, 10, 15 on new year's eve", 2001, 12, 31, 23, 57, 0, {1, 2, 3}, "12:12:0 AM   2002/January    Tuesday"},
        {"the same entry again", 2001, 12, 31, 23, 57, 0, {3, 6, 3}, "12:12:0 AM   2002/January    Tuesday"},
        {"down past midnight, then up",
         2001,
         12,
         31,
         23,
         50,
         0,
         {1, 2, 3, 2, 1},
         "11:55:0 PM   2001/December    Monday"},
        {"no carry", 2001, 12, 12, 9, 10, 7, {5}, "9:40:7 AM   2001/December    Wednesday"},
        {"forenoon into noon", 2001, 12, 12, 11, 50, 0, {3}, "12:5:0 PM   2001/December    Wednesday"},
        {"into a new month", 2001, 11, 30, 23, 58, 0, {1}, "12:3:0 AM   2001/December    Saturday"},
        {"23:59:59 on 31 December", 2001, 12, 31, 23, 59, 59, {1}, "12:4:59 AM   2002/January    Tuesday"},
        {"50 entries in a row", 2001, 12, 31, 23, 57, 0, FiftyInARow(), "12:7:0 AM   2002/January    Tuesday"},
    };
    for (const bool byKeys : {true, false})
        for (const FastRun& r : runs) {
            SCOPED_TRACE(std::string(r.name) + (byKeys ? ", by keys" : ", by index"));
            t.clock.Set(r.year, r.month, r.day, r.hour, r.minute, r.second);
            face.captions.clear();
            FrmMusic& d = Open();
            ChooseAndOk(d, r.entries, byKeys);
            EXPECT_TRUE(t.messages.shown.empty());
            EXPECT_FALSE(Loaded());
            EXPECT_EQ(face.StatusCaption(), QStringLiteral("alarm set to: ") + QLatin1String(r.stored));
            if (Loaded()) d.Unload();
        }
}

// Guards fast select while the clock passes midnight between two choices: the second entry counts from the new
// present, and a day list filled the day before is still chosen by name, not by its place.
TEST_F(FrmMusicTest, FastSelectAcrossMidnightBetweenChoices) {
    struct Run {
        const char* name;
        int secondsBetween;
        const char* stored;
    };
    const Run runs[] = {
        {"a few minutes later", 11 * 60, "12:11:0 AM   2002/January    Tuesday"},           // "10" at 00:01
        {"a whole day later", 24 * 3600 + 8 * 60, "12:8:0 AM   2002/January    Wednesday"}, // "10" at 23:58 Tuesday
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        t.clock.Set(2001, 12, 31, 23, 50, 0); // Monday
        FrmMusic& d = Open();
        d.cboFastSelect->setFocus();
        QTest::keyClick(d.cboFastSelect, Qt::Key_Down);
        QTest::keyClick(d.cboFastSelect, Qt::Key_Down); // "5 Min Later": 11:55 PM today
        t.clock.AdvanceSeconds(r.secondsBetween);
        QTest::keyClick(d.cboFastSelect, Qt::Key_Down); // "10 Min Later", from the new present
        QTest::keyClick(d.cboFastSelect, Qt::Key_Return);
        EXPECT_TRUE(t.messages.shown.empty());
        EXPECT_EQ(face.StatusCaption(), QStringLiteral("alarm set to: ") + QLatin1String(r.stored));
        if (Loaded()) d.Unload();
    }
}

// Guards Enter and Esc inside an open drop-down list: they choose or close the list only. A window-wide shortcut
// stored the half-made alarm and closed the dialog, or cancelled it and put the lamp out.
TEST_F(FrmMusicTest, EnterAndEscInAnOpenListStayInTheList) {
    struct Case {
        const char* name;
        QComboBox* FrmMusic::*list;
        Qt::Key key;
        const char* chosen; // the list's text afterwards
    };
    const Case cases[] = {
        {"Enter chooses the weekday", &FrmMusic::cboDay, Qt::Key_Return, "Friday"},
        {"keypad Enter chooses the month", &FrmMusic::cboMonth, Qt::Key_Enter, "February"},
        {"Esc closes the weekday list unchosen", &FrmMusic::cboDay, Qt::Key_Escape, "<Today>"},
        {"Esc closes the designator list", &FrmMusic::cboAmPm, Qt::Key_Escape, "PM"},
        {"Enter chooses in the fast-select list", &FrmMusic::cboFastSelect, Qt::Key_Return, "10 Min Later"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrmMusic& d = Open();
        QComboBox* list = d.*c.list;
        list->setFocus();
        list->showPopup();
        QAbstractItemView* view = list->view();
        ASSERT_TRUE(view->isVisible());
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, c.key);
        EXPECT_FALSE(view->isVisible());
        EXPECT_EQ(list->currentText(), c.chosen);
        EXPECT_TRUE(Loaded());
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(face.light);
        EXPECT_TRUE(face.captions.empty());
        EXPECT_TRUE(t.messages.shown.empty());
        d.Unload();
    }
}

// Guards Enter and Esc outside an open list: Enter on a closed list or a box is OK, Enter on the focused Cancel
// button is Cancel, Esc anywhere is Cancel.
TEST_F(FrmMusicTest, EnterAndEscOutsideAListPressOkAndCancel) {
    FrmMusic& d = Open();
    d.cboDay->setCurrentText("Friday");
    d.cboDay->setFocus();
    QTest::keyClick(d.cboDay, Qt::Key_Return);
    EXPECT_FALSE(Loaded());
    EXPECT_EQ(t.settings().MusicDay, "Friday");
    EXPECT_TRUE(face.light);

    FrmMusic& cancelByEnter = Open();
    cancelByEnter.cmdCancel->setFocus();
    QTest::keyClick(cancelByEnter.cmdCancel, Qt::Key_Return);
    EXPECT_FALSE(Loaded());
    EXPECT_FALSE(face.light);

    face.light = true;
    FrmMusic& cancelByEsc = Open();
    cancelByEsc.cboMonth->setFocus();
    QTest::keyClick(cancelByEsc.cboMonth, Qt::Key_Escape);
    EXPECT_FALSE(Loaded());
    EXPECT_FALSE(face.light);
    EXPECT_EQ(face.captions.size(), 1u); // only the first OK wrote the status line
}

struct DateCase {
    const char* name;
    int year, month, day;
    const char *weekday, *monthName, *yearName; // the texts chosen in the three lists
    bool refused;
};

// Guards OK with date names that no day from today on carries: refused with the past-time message like a time
// gone today, instead of an armed alarm that never rings.
TEST_F(FrmMusicTest, OkRefusesDatesThatNeverCome) {
    const DateCase cases[] = {
        {"no Tuesday left this month", 2001, 12, 31, "Tuesday", "<This Month>", "<This Year>", true},
        {"a month gone this year", 2001, 12, 12, "<Today>", "November", "<This Year>", true},
        {"a Monday later this month", 2001, 12, 12, "Monday", "<This Month>", "<This Year>", false},
        {"next year's Tuesday in January", 2001, 12, 31, "Tuesday", "January", "2002", false},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.name);
        t.clock.Set(c.year, c.month, c.day, 15, 0, 0);
        t.messages.shown.clear();
        t.settings().MusicDay = t.settings().MusicMonth = "unset";
        t.settings().MusicHour = -1;
        FrmMusic& d = Open();
        Enter(d, "9", "00", "00"); // 9 PM: later today
        d.cboDay->setCurrentText(QLatin1String(c.weekday));
        d.cboMonth->setCurrentText(QLatin1String(c.monthName));
        d.cboYear->setCurrentText(QLatin1String(c.yearName));
        d.cmdOK->click();
        if (c.refused) {
            ASSERT_EQ(t.messages.shown.size(), 1u);
            EXPECT_EQ(t.messages.shown[0].text, "Your selected time is past.");
            EXPECT_EQ(t.messages.shown[0].icon, MsgIcon::Information);
            EXPECT_EQ(t.messages.shown[0].title, "Invalid Time");
            EXPECT_TRUE(Loaded());
            EXPECT_EQ(t.settings().MusicDay, "unset");
            EXPECT_EQ(t.settings().MusicHour, -1);
            d.Unload();
        } else {
            EXPECT_TRUE(t.messages.shown.empty());
            EXPECT_FALSE(Loaded());
            EXPECT_NE(t.settings().MusicMonth, "unset");
        }
    }
}

// Guards the focus handlers: the fast-select list resets the date lists, the date lists reset the fast select, and
// the seconds box writes "00" into a zero minute.
TEST_F(FrmMusicTest, FocusAndSecondsHandlers) {
    FrmMusic& d = Open();
    d.txtHour->setFocus(); // the list has the focus when the dialog opens
    d.cboDay->setCurrentIndex(3);
    d.cboYear->setCurrentIndex(2);
    d.cboFastSelect->setFocus();
    EXPECT_EQ(d.cboDay->currentIndex(), 0);
    EXPECT_EQ(d.cboYear->currentIndex(), 0);
    d.cboFastSelect->setCurrentIndex(3);
    d.cboMonth->setFocus();
    EXPECT_EQ(d.cboFastSelect->currentIndex(), 0);
    d.txtMin->setText("0");
    d.txtSec->setText("1");
    EXPECT_EQ(d.txtMin->text(), "00");
    d.txtMin->setText("ab");
    d.txtSec->setText("2"); // a minute that is no number is left alone
    EXPECT_EQ(d.txtMin->text(), "ab");
}

struct OkCase {
    const char* name;
    const char *hour, *minute, *second;
    const char* message;
    MsgIcon icon;
    const char* title;
    int storedHour, storedMin, storedSec; // after the message; -1 for untouched
};

// Guards OK's checks in their order, with the message, icon and title of each, what is stored before it stopped,
// and the focus; the dialog stays open.
TEST_F(FrmMusicTest, OkRejectsBadTimesInOrder) {
    const OkCase cases[] = {
        {"past today", "03", "05", "00", "Your selected time is past.", MsgIcon::Information, "Invalid Time", -1, -1,
         -1},
        {"one-digit past hour", "2", "00", "00", "Your selected time is past.", MsgIcon::Information, "Invalid Time",
         -1, -1, -1},
        {"hour 13", "13", "00", "00", "Hour must be between 1 to 12", MsgIcon::Information, "", 13, -1, -1},
        {"hour 0", "0", "00", "00", "Hour must be between 1 to 12", MsgIcon::Information, "", 0, -1, -1},
        {"hour -1", "-1", "00", "00", "Hour must be between 1 to 12", MsgIcon::Information, "", -1, -1, -1},
        {"minute 99", "9", "99", "00", "Min must be between 0 to 59", MsgIcon::Information, "", 9, 99, -1},
        {"second 60", "9", "10", "60", "Sec must be between 0 to 59", MsgIcon::Information, "", 9, 10, 60},
        {"empty minute", "9", "", "00", "Invalid Time!\r\nPlease Try Again.", MsgIcon::None, "", 9, -1, -1},
        {"letters", "ab", "10", "00", "Invalid Time!\r\nPlease Try Again.", MsgIcon::None, "", -1, -1, -1},
        {"blank seconds", "9", "1", " ", "Invalid Time!\r\nPlease Try Again.", MsgIcon::None, "", 9, 1, -1},
    };
    for (const OkCase& c : cases) {
        SCOPED_TRACE(c.name);
        t.settings().MusicHour = t.settings().MusicMin = t.settings().MusicSec = -1;
        t.messages.shown.clear();
        FrmMusic& d = Open();
        Enter(d, c.hour, c.minute, c.second);
        d.cmdOK->click();
        ASSERT_EQ(t.messages.shown.size(), 1u);
        EXPECT_EQ(t.messages.shown[0].text, c.message);
        EXPECT_EQ(t.messages.shown[0].icon, c.icon);
        EXPECT_EQ(t.messages.shown[0].title, c.title);
        EXPECT_EQ(t.settings().MusicHour, c.storedHour);
        EXPECT_EQ(t.settings().MusicMin, c.storedMin);
        EXPECT_EQ(t.settings().MusicSec, c.storedSec);
        EXPECT_TRUE(Loaded());
        EXPECT_TRUE(face.captions.empty());
        d.Unload();
    }
}

// Guards a past time on another day, and a forenoon time with "PM" in the forenoon: both accepted.
TEST_F(FrmMusicTest, OkAcceptsOtherDaysAndLaterHalves) {
    FrmMusic& d = Open();
    Enter(d, "03", "05", "00");
    d.cboDay->setCurrentText("Sunday");
    d.cmdOK->click();
    EXPECT_TRUE(t.messages.shown.empty());
    EXPECT_EQ(t.settings().MusicDay, "Sunday");
    EXPECT_FALSE(Loaded());

    t.clock.Set(2001, 12, 12, 10, 20, 0);
    FrmMusic& m = Open();
    Enter(m, "09", "00", "00");
    m.cboAmPm->setCurrentIndex(1);
    m.cmdOK->click();
    EXPECT_TRUE(t.messages.shown.empty());
    EXPECT_EQ(t.settings().MusicAMPM, "PM");
}

// Guards what a good OK stores: every alarm field, the kind of alert and one sign, the status line, the lamp left lit.
TEST_F(FrmMusicTest, OkStoresTheAlarm) {
    t.settings().MusicCustom = "kept";
    FrmMusic& d = Open();
    Enter(d, "7", "5", "0");
    d.cboDay->setCurrentText("Saturday");
    d.cboMonth->setCurrentText("August");
    d.cboYear->setCurrentText("2002");
    d.optShake->click();
    d.cboImportance->setCurrentIndex(1);
    d.txtCustom->setText("ignored");
    QTest::keyClick(d.txtSec, Qt::Key_Return);
    const Settings& s = t.settings();
    EXPECT_EQ(AlarmStatusText(s), "alarm set to: 7:5:0 PM   2002/August    Saturday");
    EXPECT_EQ(face.StatusCaption(), "alarm set to: 7:5:0 PM   2002/August    Saturday");
    EXPECT_TRUE(s.MusicBolShake);
    EXPECT_FALSE(s.MusicCustomBol);
    EXPECT_FALSE(s.MusicMessage);
    EXPECT_EQ(s.MusicCustom, "kept");
    EXPECT_TRUE(!s.GreenSign && s.YellowSign && !s.RedSign);
    EXPECT_TRUE(face.light);
    EXPECT_FALSE(Loaded());

    FrmMusic& c = Open();
    Enter(c, "11", "0", "0");
    c.optCus->click();
    c.txtCustom->setText(QString(400, u'x'));
    c.cboImportance->setCurrentIndex(2);
    c.cmdOK->click();
    EXPECT_EQ(s.MusicCustom, QString(350, u'x'));
    EXPECT_TRUE(s.MusicCustomBol && !s.MusicBolShake && !s.MusicMessage);
    EXPECT_TRUE(!s.GreenSign && !s.YellowSign && s.RedSign);
    EXPECT_EQ(s.MusicDay, "Wednesday");
    EXPECT_EQ(s.MusicMonth, "December");
    EXPECT_EQ(s.MusicYear, "2001");
    EXPECT_EQ(s.MusicAMPM, "PM");
}

// Guards Cancel (lamp out, unloaded, option already written stays) and the close box (lamp stays lit).
TEST_F(FrmMusicTest, CancelAndCloseBox) {
    FrmMusic& d = Open();
    d.optShake->click();
    d.cmdCancel->click();
    EXPECT_FALSE(face.light);
    EXPECT_FALSE(Loaded());
    EXPECT_TRUE(t.settings().MusicBolShake);

    face.light = true;
    Open().close();
    EXPECT_TRUE(face.light);
    EXPECT_FALSE(Loaded());
}

} // namespace
} // namespace tl
