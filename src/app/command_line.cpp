/*
 * Judges the arguments in two passes. A hand-written loop sets Qt's options aside by name,
 * skipping their values. Everything else goes to a QCommandLineParser that knows only help,
 * help-all and version. The result is Print with help or version text and status 0, Fail with a
 * message pointing at --help and status 2, or the default Run.
 */
#include "app/command_line.h"

#include "tl_version.h"

#include <QCommandLineParser>

#include <algorithm>
#include <iterator>

namespace tl {

namespace {

struct QtOption {
    const char* name;
    // For options that take one, the value is the text shown in angle brackets by the help.
    const char* value; // nullptr: a switch that takes no value
    const char* help;
};

// The options QGuiApplication, QApplication and the X11 plug-in take from the command line (one dash or two). They
// are Qt's to act on once the application exists; here they are only known, so that they are not called unknown.
constexpr QtOption kQtOptions[] = {
    {"platform", "name[:options]", "The platform plug-in to use (xcb, wayland, offscreen, ...)."},
    {"platformpluginpath", "path", "Where to look for platform plug-ins."},
    {"platformtheme", "theme", "The platform theme to use."},
    {"plugin", "plugin", "An additional plug-in to load (an input device, for one)."},
    {"qwindowgeometry", "geometry", "The main window's geometry (X11 syntax: WxH+X+Y)."},
    {"geometry", "geometry", "The same as -qwindowgeometry, on X11."},
    {"qwindowtitle", "title", "The main window's title."},
    {"title", "title", "The same as -qwindowtitle, on X11."},
    {"qwindowicon", "icon", "The main window's icon."},
    {"icon", "icon", "The same as -qwindowicon, on X11."},
    {"display", "hostname:screen", "The X server to use instead of $DISPLAY."},
    {"name", "name", "The X11 resource name (the instance of the window class)."},
    {"session", "id", "The session to restore (given by a session manager)."},
    {"style", "style", "The widget style (also -style=style)."},
    {"stylesheet", "file", "A style sheet file for the widgets (also -stylesheet=file)."},
    {"qmljsdebugger", "port", "The QML debugger's port (only as -qmljsdebugger=port)."},
    {"reverse", nullptr, "Right-to-left layout, for testing."},
    {"widgetcount", nullptr, "Prints how many widgets were left at the end."},
    {"sync", nullptr, "Synchronous X11 calls, for debugging."},
    {"nograb", nullptr, "Never grab the mouse or the keyboard, for debugging."},
    {"dograb", nullptr, "Grab the mouse and the keyboard even under a debugger."},
    {"testability", nullptr, "Loads the test automation plug-in."},
};

// Names are compared exactly, case-sensitive, without dashes or "=value".
const QtOption* FindQtOption(const QString& name) {
    const auto it = std::find_if(std::begin(kQtOptions), std::end(kQtOptions),
                                 [&](const QtOption& o) { return name == QLatin1String(o.name); });
    return it == std::end(kQtOptions) ? nullptr : it;
}

QString QtOptionsHelp() {
    QString text = QStringLiteral("\nQt options (one dash or two):\n");
    for (const QtOption& o : kQtOptions) {
        QString left = QStringLiteral("  -") + QLatin1String(o.name);
        if (o.value) left += QStringLiteral(" <%1>").arg(QLatin1String(o.value));
        // The left column is padded to 34 characters so the help texts line up. Example: "
        // -platform <name[:options]>" is 28 characters, so 6 spaces and one more come before its
        // help. A longer left column is not cut.
        text += left.leftJustified(34) + u' ' + QLatin1String(o.help) + u'\n';
    }
    return text;
}

CommandLine Fail(const QString& why) {
    // Status 2 marks a usage error.
    return {CommandLine::Action::Fail, why + QStringLiteral(" See tempolite --help."), 2};
}

} // namespace

CommandLine ParseCommandLine(const QStringList& args) {
    // Qt's options are set aside with their values; what is left is ours to judge.
    QStringList ours{args.value(0, QStringLiteral("tempolite"))};
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == u"--") { // everything after it is a file name, never an option
            ours << args.mid(i);
            break;
        }
        // Plain words and a lone "-" become positional arguments, which end in a Fail below.
        if (!arg.startsWith(u'-') || arg == u"-") {
            ours << arg;
            continue;
        }
        // Example: "--style=fusion" gives the name "style" with equals = 5, so it is skipped at
        // the next check. "-platform=xcb" is Qt's but not joined, so the parser rejects it as
        // unknown.
        QString name = arg.mid(arg.startsWith(u"--") ? 2 : 1);
        const qsizetype equals = name.indexOf(u'=');
        if (equals > 0) name.truncate(equals);
        const QtOption* qt = FindQtOption(name);
        // Qt reads "name=value" for these three only; any other "=" form is not Qt's and is judged as ours.
        const bool joinedValue = name == u"style" || name == u"stylesheet" || name == u"qmljsdebugger";
        if (!qt || (equals > 0 && !joinedValue)) {
            ours << arg;
            continue;
        }
        if (equals > 0) continue;
        // The bare "-qmljsdebugger" consumes no value, since it takes one only joined. Example: a
        // last argument "-platform" fails with "Missing value after '-platform'.".
        if (qt->value && name != u"qmljsdebugger") {
            if (i + 1 >= args.size()) return Fail(QStringLiteral("Missing value after '%1'.").arg(arg));
            ++i;
        }
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A desktop LCD clock with skins, an alarm and an hourly chime."));
    parser.addHelpOption();
    parser.addVersionOption();
    // An unknown option fails here with the parser's own message.
    if (!parser.parse(ours)) return Fail(parser.errorText());
    const auto help = [&parser] {
        return parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("tempolite"));
    };
    if (parser.isSet(QStringLiteral("help-all"))) return {CommandLine::Action::Print, help() + QtOptionsHelp(), 0};
    if (parser.isSet(QStringLiteral("help"))) return {CommandLine::Action::Print, help(), 0};
    if (parser.isSet(QStringLiteral("version")))
        return {CommandLine::Action::Print, QStringLiteral("Tempolite %1\n").arg(QLatin1String(kVersion)), 0};
    // The words after "--" land here as well, so they fail too.
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty())
        return Fail(QStringLiteral("Tempolite takes no file names: %1.").arg(files.join(QStringLiteral(", "))));
    // The default is Run with status 0.
    return {};
}

} // namespace tl
