#pragma once
// Whether the clock can open a window at all, asked before the GUI starts: Qt ends the process with an abort when
// its chosen platform plug-in cannot connect, so the program looks first and explains instead.

#include <QString>
#include <QStringList>

namespace tl {

struct DisplayChoice {
    bool ok = false;
    // A platform to ask Qt for, when Qt's own choice would fail but another one works (empty: leave Qt's choice).
    QString platform;
    // One sentence for the user when nothing works.
    QString problem;
};

// `args` are the program's arguments (a "-platform name" among them counts as Qt would count it).
DisplayChoice CheckDisplay(const QStringList& args);

} // namespace tl
