// Every dialog under the desktop's font and scale: its texts fit their boxes, its controls lie inside it, it opens as
// a transient child of the clock, and each control a listener can reach has a name of its own.
#include "alarm/frm_custom.h"
#include "alarm/frm_music.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "options/frm_options.h"
#include "skins/frm_chose_skin.h"
#include "support/test_app.h"
#include "ui/dialog_kit.h"
#include "ui/frm_about.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tl {
namespace {

// A message of three lines at the font the alert was drawn for, with both snooze buttons under it.
const QString kLongMessage = QStringLiteral(
    "Take the bread out of the oven, switch the oven off, and call Margaret about the train tickets for Saturday "
    "morning before she leaves the office at six o'clock.");

struct Dialog {
    const char* name;
    std::function<QWidget&(App&)> open;
};

const std::vector<Dialog>& Dialogs() {
    static const std::vector<Dialog> dialogs = {
        {"set-up", [](App& app) -> QWidget& { return FrmMusic::Open(app); }},
        {"alert",
         [](App& app) -> QWidget& {
             app.settings.MusicCustomBol = true;
             app.settings.MusicCustom = kLongMessage;
             app.settings.RedSign = true;
             FrmCustom& alert = FrmCustom::Touch(app);
             alert.ShowAlert();
             return alert;
         }},
        {"options",
         [](App& app) -> QWidget& {
             FrmOptions::ShowModeless(app);
             return FrmOptions::Touch(app);
         }},
        {"about",
         [](App& app) -> QWidget& {
             FrmAbout& box = FrmAbout::Touch(app.registry);
             box.setParent(app.mainFace().Widget(), box.windowFlags());
             ShowInFront(box);
             return box;
         }},
        {"skin chooser",
         [](App& app) -> QWidget& {
             FrmChoseSkin& chooser = FrmChoseSkin::Touch(app);
             ShowInFront(chooser);
             return chooser;
         }},
    };
    return dialogs;
}

// The room a push button's text needs, worked out here apart from the kit: the text and the style's frame and margins.
int ButtonTextWidth(const QPushButton& b) {
    QStyleOptionButton option;
    option.initFrom(&b);
    if (b.autoDefault() || b.isDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
    const QSize text = b.fontMetrics().size(Qt::TextShowMnemonic, b.text());
    return b.style()->sizeFromContents(QStyle::CT_PushButton, &option, text, &b).width();
}

// Where a control's text does not fit its box, a line saying which and by how much; empty when it fits.
QString Clipped(const QWidget& w) {
    QSize need;
    if (const auto* label = qobject_cast<const QLabel*>(&w)) {
        if (label->text().isEmpty()) return {};
        need = label->wordWrap() ? QSize(w.width(), label->heightForWidth(w.width())) : label->sizeHint();
    } else if (const auto* button = qobject_cast<const QPushButton*>(&w)) {
        if (button->text().isEmpty()) return {};
        need = QSize(ButtonTextWidth(*button), button->sizeHint().height());
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&w)) {
        // A check box or option button: its mark and text side by side; its height is its line or its mark.
        if (button->text().isEmpty()) return {};
        const bool check = qobject_cast<const QCheckBox*>(&w);
        const int mark = w.style()->pixelMetric(
            check ? QStyle::PM_IndicatorHeight : QStyle::PM_ExclusiveIndicatorHeight, nullptr, &w);
        need = QSize(w.sizeHint().width(), std::max(w.fontMetrics().height(), mark));
    } else if (const auto* frame = qobject_cast<const QGroupBox*>(&w)) {
        // A frame's caption: the line at its top is its own.
        if (frame->title().isEmpty()) return {};
        for (const QWidget* c : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!c->isWindow() && c->y() < frame->fontMetrics().height())
                return QStringLiteral("%1 lies under the caption of %2").arg(c->objectName(), frame->title());
        return {};
    } else {
        return {};
    }
    if (need.width() <= w.width() && need.height() <= w.height()) return {};
    return QStringLiteral("%1 %2 needs %3x%4 in %5x%6")
        .arg(w.objectName(), QString::fromLatin1(w.metaObject()->className()))
        .arg(need.width())
        .arg(need.height())
        .arg(w.width())
        .arg(w.height());
}

class DialogsTest : public ::testing::Test {
protected:
    DialogsTest() {
        WireApp(t.app());
        clock = &FrmMain::Touch(t.app());
        clock->show();
        t.clock.Set(2001, 12, 12, 15, 7, 9);
    }
    test::TestApp t;
    FrmMain* clock = nullptr;
};

class FontScope {
public:
    explicit FontScope(const QFont& font) : m_old(QApplication::font()) { QApplication::setFont(font); }
    ~FontScope() { QApplication::setFont(m_old); }

private:
    QFont m_old;
};

// Guards clipped captions ("Show Second" cut to "Show Secon" at 12 pt): at 9, 12 and 14 pt of a fixed family, every
// label, check box, option button and push button of each dialog has room for its text, nothing lies under a
// frame's caption, and every control lies inside its window.
// CTest runs it again at 150 % and 200 % (fonts at 144 and 192 dots per inch over the same pixel boxes).
TEST_F(DialogsTest, EveryTextFitsItsBoxAtTheDesktopsFont) {
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans"))) << "fonts-dejavu-core is missing";
    for (const int points : {9, 12, 14}) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(points);
        const FontScope scope(font);
        for (const Dialog& d : Dialogs()) {
            SCOPED_TRACE(std::string(d.name) + " at " + std::to_string(points) + " pt, " +
                         qgetenv("QT_FONT_DPI").toStdString() + " dpi");
            QWidget& dialog = d.open(t.app());
            int checked = 0;
            for (const QWidget* w : dialog.findChildren<QWidget*>()) {
                if (w->isWindow() || !w->isVisibleTo(&dialog)) continue;
                if (qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w)) ++checked;
                const QString clipped = Clipped(*w);
                EXPECT_TRUE(clipped.isEmpty()) << clipped.toStdString();
                const QRect inWindow(w->mapTo(&dialog, QPoint(0, 0)), w->size());
                EXPECT_TRUE(dialog.rect().contains(inWindow)) << w->objectName().toStdString() << " lies outside";
            }
            EXPECT_GT(checked, 0);
            static_cast<Form&>(dialog).Unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// Guards dialogs that open at the output's corner on Wayland: each one shown has the clock's window as its transient
// parent, so the compositor places it over the clock.
TEST_F(DialogsTest, EachDialogIsATransientChildOfTheClock) {
    for (const Dialog& d : Dialogs()) {
        SCOPED_TRACE(d.name);
        QWidget& dialog = d.open(t.app());
        ASSERT_NE(dialog.windowHandle(), nullptr);
        EXPECT_EQ(dialog.windowHandle()->transientParent(), clock->windowHandle());
        static_cast<Form&>(dialog).Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Guards controls a screen reader cannot name: every control that takes the focus in each dialog has a name, and a
// list is not named by its entry (the set-up dialog's date lists were read as "<Today>"); the about box says what it
// is though its caption is empty.
TEST_F(DialogsTest, EveryFocusableControlHasAName) {
    for (const Dialog& d : Dialogs()) {
        SCOPED_TRACE(d.name);
        QWidget& dialog = d.open(t.app());
        int named = 0;
        for (QWidget* w : dialog.findChildren<QWidget*>()) {
            if (w->isWindow() || w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(&dialog)) continue;
            if (w->focusProxy()) continue; // the proxy is the control
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(a, nullptr);
            const QString name = a->text(QAccessible::Name);
            const std::string what = w->objectName().toStdString() + " " + w->metaObject()->className();
            EXPECT_FALSE(name.trimmed().isEmpty()) << what;
            if (const auto* list = qobject_cast<const QComboBox*>(w)) {
                EXPECT_NE(name, list->currentText()) << what;
                EXPECT_EQ(a->text(QAccessible::Value), list->currentText()) << what;
            }
            ++named;
        }
        EXPECT_GT(named, 0);
        static_cast<Form&>(dialog).Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Guards the names a listener hears for the controls whose text does not say what they are.
TEST_F(DialogsTest, NamesSayWhatTheControlIs) {
    FrmMusic& music = FrmMusic::Open(t.app());
    const auto name = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    EXPECT_EQ(name(music.cboDay), "Day");
    EXPECT_EQ(name(music.cboMonth), "Month");
    EXPECT_EQ(name(music.cboYear), "Year");
    EXPECT_EQ(name(music.cboFastSelect), "Fast Select");
    music.Unload();
    FrmOptions& options = FrmOptions::Touch(t.app());
    EXPECT_EQ(name(&options.cmdShowA()), "Choose the alarm sound file");
    EXPECT_EQ(name(&options.cmdShowH()), "Choose the hourly sound file");
    FrmAbout& about = FrmAbout::Touch(t.app().registry);
    EXPECT_EQ(name(&about.cmdOK()), "OK");
    EXPECT_EQ(name(&about), "About Tempolite");
    EXPECT_TRUE(about.windowTitle().isEmpty());
}

} // namespace
} // namespace tl
