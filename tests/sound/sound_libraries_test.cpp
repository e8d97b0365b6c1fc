// SDL2 and libsndfile are loaded by the first sound, not at start. This binary links neither library (unlike
// sdl_sound_test), so it can see them arrive.
#include "platform/sdl_sound.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace tl {
namespace {

#ifdef __linux__

using namespace std::chrono_literals;

bool Mapped(const char* library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// Guards the idle clock's memory: nothing the clock's binary loads at start is either library, directly or through
// another one (ldd lists them all).
TEST(SoundLibrariesTest, ClockBinaryLinksNeitherLibrary) {
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(TL_BUILD_DIR "/tempolite")});
    ASSERT_TRUE(ldd.waitForFinished(60000)) << "ldd did not run";
    ASSERT_EQ(ldd.exitCode(), 0) << ldd.readAllStandardError().toStdString();
    const QByteArray libraries = ldd.readAllStandardOutput();
    ASSERT_TRUE(libraries.contains("libQt6Core")) << libraries.toStdString();
    EXPECT_FALSE(libraries.contains("libSDL2")) << libraries.toStdString();
    EXPECT_FALSE(libraries.contains("libsndfile")) << libraries.toStdString();
}

// Guards loading on first use: constructing the service loads nothing, and the first play loads both libraries
// and plays the file itself, not the default sound.
TEST(SoundLibrariesTest, FirstPlayLoadsTheLibraries) {
    qputenv("SDL_AUDIODRIVER", "dummy");
    ASSERT_FALSE(Mapped("/libsndfile.so"));
    ASSERT_FALSE(Mapped("/libSDL2"));
    SdlSound sound;
    EXPECT_FALSE(Mapped("/libsndfile.so"));
    EXPECT_FALSE(Mapped("/libSDL2"));

    sound.Play(QStringLiteral(TL_BUILD_DIR "/wave/1.WAV"), kSoundSync);
    EXPECT_TRUE(Mapped("/libsndfile.so"));
    EXPECT_TRUE(Mapped("/libSDL2"));
    EXPECT_TRUE(sound.Last().started);
    EXPECT_FALSE(sound.Last().usedDefault);
}

// Guards a machine without one of the libraries (here an unusable stand-in found first on the library path): a
// synchronous play of the 3 s alarm returns with nothing playing and nothing handed to a device, silently, rather
// than crashing.
TEST(SoundLibrariesTest, MissingLibraryPlaysNothingAndReturnsAtOnce) {
    struct Case {
        const char* missing;
        std::vector<const char*> fileNames; // every name the service may look for
    };
    const std::vector<Case> cases = {
        {"SDL2", {"libSDL2-2.0.so.0", "libSDL2.so"}},
        {"libsndfile", {"libsndfile.so.1", "libsndfile.so"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        for (const char* name : c.fileNames)
            ASSERT_TRUE(QFile::link(QStringLiteral(TL_STUB_LIBRARY), dir.filePath(QLatin1String(name))));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString path = env.value(QStringLiteral("LD_LIBRARY_PATH"));
        env.insert(QStringLiteral("LD_LIBRARY_PATH"), path.isEmpty() ? dir.path() : dir.path() + ':' + path);
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy")); // with the real library it plays
        QProcess player;
        player.setProcessEnvironment(env);
        player.start(QStringLiteral(TL_PLAY), {QStringLiteral(TL_BUILD_DIR "/alarm.wav"), QStringLiteral("sync")});
        ASSERT_TRUE(player.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(player.readAllStandardOutput());
        SCOPED_TRACE(out.toStdString());
        EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(player.exitCode(), 3); // no device opened
        EXPECT_EQ(player.readAllStandardError(), QByteArray());
        EXPECT_TRUE(out.contains(QStringLiteral(" playing=0 ")));
        EXPECT_TRUE(out.contains(QStringLiteral(" delivered=0 ")));
    }
}

#endif

} // namespace
} // namespace tl
