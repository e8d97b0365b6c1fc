#pragma once
// Tiny real skins for tests: solid-colour GIFs written with giflib, one distinct colour per file and skin, and an
// info.txt. Options break single files in the ways a user's skin can be broken. A write that fails answers false.

#include <QColor>
#include <QString>
#include <map>
#include <optional>

namespace tl::test {

// A w x h GIF of one colour; false when the file could not be written.
bool WriteGif(const QString& path, int width, int height, const QColor& colour);

enum class FileFault {
    Missing,    // not written at all
    Empty,      // zero bytes
    Truncated,  // a valid header and palette, the picture cut off
    NotPicture, // text under a picture's name
    HalfCut,    // a 200 x 200 picture cut to half its length, inside its picture data
    Huge,       // a valid 5000 x 5000 picture (about 20 KB on disk, 100 MB decoded)
    Fifo,       // a named pipe under the picture's name
    Folder,     // a folder under the picture's name
};

struct SkinOptions {
    int seed = 0;                            // tells skins apart: every file's colour depends on it
    std::map<QString, FileFault> faults{};   // by file literal, e.g. "\\fri.gif"
    bool omitInfo = false;                   // no info.txt
    std::optional<QByteArray> infoContent{}; // info.txt exactly as given, in place of colour and description
    int size = 4;                            // pictures are size x size
};

// The solid colour MakeSkin gives the file (e.g. "\\0.gif") in the skin of that seed; distinct for every file and
// for every seed from 0 to 5.
QColor SkinFileColour(const QString& fileLiteral, int skinSeed);

// The first line MakeSkin writes to info.txt: "RRR GGG BBB description".
QByteArray SkinInfoLine(const QColor& status, const QString& description);

// Writes a whole skin into folder (created as needed): the 40 pictures and info.txt.
bool MakeSkin(const QString& folder, const QColor& status, const QString& description, const SkinOptions& options = {});

} // namespace tl::test
