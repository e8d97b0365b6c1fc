#pragma once
// Whether the clock can open a window at all, asked before the GUI starts: Qt ends the process with an abort when
// its chosen platform plug-in cannot connect, so the program looks first and explains instead.

#include <QString>
#include <QStringList>
#include <memory>

namespace tl {

struct DisplayChoice {
    bool ok = false;
    // A platform to ask Qt for, when Qt's own choice would fail but another one works (empty: leave Qt's choice).
    QString platform;
    // One sentence for the user when nothing works.
    QString problem;
    // The X connection the check opened, to be released once the application has its own: an X server started
    // for one program (xvfb-run) resets when its last client leaves and refuses connections meanwhile.
    std::shared_ptr<void> connection;
};

// `args` are the program's arguments (a "-platform name" among them counts as Qt would count it).
DisplayChoice CheckDisplay(const QStringList& args);

} // namespace tl
