// Writes StartUp/Theme = argv[1] to the settings file under $XDG_CONFIG_HOME and commits: exit 0 when the commit
// succeeded, 1 with the reason on stdout when it failed.
#include "platform/settings_store.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    tl::SettingsStore store;
    store.Write(QStringLiteral("StartUp"), QStringLiteral("Theme"), QString::fromUtf8(argv[1]));
    QString reason;
    const bool ok = store.Commit(&reason);
    std::printf("%s\n", reason.toUtf8().constData());
    return ok ? 0 : 1;
}
