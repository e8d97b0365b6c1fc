#pragma once
// The command line, judged before any window system is touched: Qt's own options (which QApplication takes later)
// are set aside by name, ours are --help, --help-all and --version, and anything else (an unknown option, a file
// name, a Qt option without its value) is named back to the user with status 2.

#include <QString>
#include <QStringList>

namespace tl {

struct CommandLine {
    enum class Action { Run, Print, Fail };
    Action action = Action::Run;
    // What to print: to standard output for Print, to standard error for Fail.
    QString text;
    // The exit status for Print and Fail.
    int status = 0;
};

// `args` are the program's arguments, its own name first.
CommandLine ParseCommandLine(const QStringList& args);

} // namespace tl
