/*
 * Drives a URLLink built over recording fakes for opening URLs and showing messages, so no browser
 * or dialog is ever used. Each test builds its own LinkRig and acts on the inner label, lblURL,
 * through setters, mouse presses or property bags. It then checks the label's text, geometry,
 * tooltip and cursor, the fakes' records, and the order of PropertyChanged names read through
 * ChangedNames. The tests cover text sizing, the tooltip rule, opening on a left press through the
 * GoToURL hook, the failure message, and the property bag round trip.
 */
#include "ui/url_link.h"

#include "support/test_app.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tl::test {
namespace {

// Members are built in declaration order, so urls and messages exist before link takes their
// addresses, and they outlive it on destruction.
struct LinkRig {
    LinkRig() : link(nullptr, &urls, &messages) {
        // The link is sized and shown before any test reads the label's geometry or presses on it.
        link.resize(200, 30);
        link.show();
    }
    RecordingUrlOpener urls;
    RecordingMessages messages;
    URLLink link;
};

// Returns the first argument of each emission, in order; three SetText calls give three "Text"
// entries.
QStringList ChangedNames(const QSignalSpy& spy) {
    QStringList names;
    for (const QList<QVariant>& args : spy)
        names << args.at(0).toString();
    return names;
}

// Guards a caption clipped or padded: lblURL sits at 0,0 exactly as large as its text in the link font.
TEST(UrlLink, TextSizesTheLabelToItself) {
    LinkRig rig;
    // The expected size is measured with the application font at 8.25 pt and underlined, so the
    // geometry check only holds if the link sizes lblURL with that same font.
    QFont font = QApplication::font();
    font.setPointSizeF(8.25);
    font.setUnderline(true);
    const QFontMetrics metrics(font);
    EXPECT_EQ(rig.link.lblURL().text(), kDefaultAddress);
    QSignalSpy changed(&rig.link, &URLLink::PropertyChanged);
    for (const QString& text :
         {QStringLiteral("Get more skins"), QStringLiteral("A much longer caption than before"), QStringLiteral("x")}) {
        SCOPED_TRACE(text.toStdString());
        // Moving the label off the origin first proves that SetText puts it back at 0,0 and does
        // not only resize it.
        rig.link.lblURL().move(5, 5);
        rig.link.SetText(text);
        EXPECT_EQ(rig.link.Text(), text);
        EXPECT_EQ(rig.link.lblURL().text(), text);
        EXPECT_EQ(rig.link.lblURL().geometry(), QRect(0, 0, metrics.horizontalAdvance(text), metrics.height()));
    }
    // Exactly one emission per SetText, even when the new text is shorter.
    EXPECT_EQ(ChangedNames(changed), QStringList(3, QStringLiteral("Text")));
    EXPECT_TRUE(rig.link.lblURL().font().underline());
    EXPECT_EQ(rig.link.lblURL().cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(rig.link.lblURL().palette().color(QPalette::WindowText),
              rig.link.lblURL().palette().color(QPalette::Highlight));
}

// Guards the tooltip invariant through every order of writes: URL while ShowToolTip is on, empty otherwise.
TEST(UrlLink, ToolTipFollowsUrlOnlyWhileShown) {
    LinkRig rig;
    QSignalSpy changed(&rig.link, &URLLink::PropertyChanged);
    // A new link has ShowToolTip off, so the tooltip stays empty although the URL already holds
    // the default address.
    EXPECT_TRUE(rig.link.lblURL().toolTip().isEmpty());
    rig.link.SetShowToolTip(true);
    EXPECT_EQ(rig.link.lblURL().toolTip(), kDefaultAddress);
    rig.link.SetURL(QStringLiteral("https://a.invalid/"));
    EXPECT_EQ(rig.link.lblURL().toolTip(), QStringLiteral("https://a.invalid/"));
    rig.link.SetShowToolTip(false);
    EXPECT_TRUE(rig.link.lblURL().toolTip().isEmpty());
    // A URL written while the tooltip is hidden still emits "URL" and is kept; it appears once
    // ShowToolTip is turned back on.
    rig.link.SetURL(QStringLiteral("https://b.invalid/"));
    EXPECT_TRUE(rig.link.lblURL().toolTip().isEmpty());
    rig.link.SetShowToolTip(true);
    EXPECT_EQ(rig.link.lblURL().toolTip(), QStringLiteral("https://b.invalid/"));
    // Five setter calls give five signals, each named after the property written, in call order.
    EXPECT_EQ(ChangedNames(changed),
              (QStringList{QStringLiteral("ShowToolTip"), QStringLiteral("URL"), QStringLiteral("ShowToolTip"),
                           QStringLiteral("URL"), QStringLiteral("ShowToolTip")}));
}

// Guards opening on the press itself (not the release) and on the left button only.
TEST(UrlLink, LeftPressOpensOtherButtonsDoNot) {
    LinkRig rig;
    QSignalSpy asked(&rig.link, &URLLink::GoToURL);
    // Right and middle presses emit nothing, open nothing and leave no override cursor behind.
    QTest::mousePress(&rig.link.lblURL(), Qt::RightButton);
    QTest::mousePress(&rig.link.lblURL(), Qt::MiddleButton);
    EXPECT_TRUE(rig.urls.opened.empty());
    EXPECT_EQ(asked.count(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    rig.link.SetURL(QStringLiteral("https://skins.invalid/more"));
    QTest::mousePress(&rig.link.lblURL(), Qt::LeftButton);
    EXPECT_EQ(rig.urls.opened, std::vector<QString>{QStringLiteral("https://skins.invalid/more")});
    // The busy cursor pushed for the open is popped again before the press returns.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(rig.messages.shown.empty());
}

// Guards the GoToURL hook: cancelling opens nothing and leaves the cursor; a replaced target is opened while URL
// keeps its value.
TEST(UrlLink, GoToUrlCanCancelOrReplaceTheTarget) {
    LinkRig rig;
    rig.link.SetURL(QStringLiteral("https://old.invalid/"));
    QString seen;
    // The handler gets pointers to the target and to a cancel flag; setting the flag stops the
    // open.
    QObject::connect(&rig.link, &URLLink::GoToURL, [&](QString* url, bool* cancel) {
        seen = *url;
        *cancel = true;
    });
    QTest::mousePress(&rig.link.lblURL(), Qt::LeftButton);
    EXPECT_EQ(seen, QStringLiteral("https://old.invalid/"));
    EXPECT_TRUE(rig.urls.opened.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Removes every handler of GoToURL, so the cancelling lambda no longer runs before the
    // replacing one.
    QObject::disconnect(&rig.link, &URLLink::GoToURL, nullptr, nullptr);
    QObject::connect(&rig.link, &URLLink::GoToURL, [](QString* url, bool*) { *url = QStringLiteral("/tmp/other"); });
    QTest::mousePress(&rig.link.lblURL(), Qt::LeftButton);
    EXPECT_EQ(rig.urls.opened, std::vector<QString>{QStringLiteral("/tmp/other")});
    EXPECT_EQ(rig.link.URL(), QStringLiteral("https://old.invalid/"));
}

// Guards the failure report: exact text with reason and number, no icon, the program's title, cursor restored.
TEST(UrlLink, OpenerFailureIsReported) {
    LinkRig rig;
    rig.urls.fail = true;
    rig.link.SetURL(QStringLiteral("https://down.invalid/"));
    const QCursor* cursorAtMessage = nullptr;
    // onShow runs while the message is up, so it records whether an override cursor was active at
    // that moment; the final check shows it was removed afterwards.
    rig.messages.onShow = [&](const ShownMessage&) { cursorAtMessage = QApplication::overrideCursor(); };
    QTest::mousePress(&rig.link.lblURL(), Qt::LeftButton);
    ASSERT_EQ(rig.messages.shown.size(), 1u);
    EXPECT_EQ(
        rig.messages.shown[0].text,
        QStringLiteral("Unable to load 'https://down.invalid/' : No program could be started to open it (Error 2)"));
    EXPECT_EQ(rig.messages.shown[0].icon, MsgIcon::None);
    EXPECT_TRUE(rig.messages.shown[0].title.isEmpty());
    ASSERT_NE(cursorAtMessage, nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Guards the property bag: defaults are not written, non-defaults round-trip, and a bad bag reads as a new link.
TEST(UrlLink, PropertyBagKeepsOnlyChangedValues) {
    LinkRig rig;
    // A new link holds only defaults, so nothing is written.
    EXPECT_TRUE(rig.link.WriteProperties().isEmpty());

    rig.link.SetText(QStringLiteral("Get more skins"));
    rig.link.SetURL(QStringLiteral("https://skins.invalid/"));
    rig.link.SetShowToolTip(true);
    const QVariantMap bag = rig.link.WriteProperties();
    // Three non-default values give exactly three entries.
    EXPECT_EQ(bag.size(), 3);

    LinkRig copy;
    EXPECT_TRUE(copy.link.ReadProperties(bag));
    EXPECT_EQ(copy.link.Text(), QStringLiteral("Get more skins"));
    EXPECT_EQ(copy.link.lblURL().text(), QStringLiteral("Get more skins"));
    EXPECT_EQ(copy.link.URL(), QStringLiteral("https://skins.invalid/"));
    EXPECT_EQ(copy.link.lblURL().toolTip(), QStringLiteral("https://skins.invalid/"));

    // The three bags are empty, a Text of the wrong type, and a good URL beside a ShowToolTip that
    // is not a bool. The third still resets URL, so one bad entry discards the whole bag.
    const QVariantMap bad[] = {{},
                               {{QStringLiteral("Text"), 5}},
                               {{QStringLiteral("URL"), QStringLiteral("x")}, {QStringLiteral("ShowToolTip"), 2.5}}};
    for (const QVariantMap& b : bad) {
        SCOPED_TRACE(b.size());
        // Loading the good bag first ensures each bad bag must actually undo non-default values,
        // not just find defaults already in place.
        copy.link.ReadProperties(bag);
        copy.link.ReadProperties(b);
        EXPECT_EQ(copy.link.Text(), kDefaultAddress);
        EXPECT_EQ(copy.link.lblURL().text(), kDefaultAddress);
        EXPECT_EQ(copy.link.URL(), kDefaultAddress);
        EXPECT_FALSE(copy.link.ShowToolTip());
        EXPECT_TRUE(copy.link.lblURL().toolTip().isEmpty());
        EXPECT_TRUE(copy.link.WriteProperties().isEmpty());
    }
}

} // namespace
} // namespace tl::test
