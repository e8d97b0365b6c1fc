#pragma once
// The program folder and the paths built from it. The clock's names use backslash literals ("\Skins\",
// "\wave\1.WAV"); here they become real paths. Lookups never throw: a missing file is an empty answer.

#include <QString>
#include <QStringList>
#include <optional>

namespace tl {

// Folder of the executable, resolved through symlinks, without a trailing separator. The program reads it once,
// into Services::programFolder; tests and tools hand in a folder of their own there.
QString ProgramFolder();

// folder + literal, the literal's backslashes turned into separators: ("/opt/t", "\wave\1.WAV") -> "/opt/t/wave/1.WAV".
QString JoinPath(const QString& folder, const QString& literal);

// The path as given when it exists; otherwise the first existing entry whose components match it without regard
// to letter case; otherwise the path as given. For names that the clock says must match regardless of case.
QString ResolveNoCase(const QString& path);

// Immediate sub-folders of a folder, sorted by name in one fixed order (case-insensitive, then exact); empty
// when the folder is missing or not a folder. Symlinked folders count, broken links and loops do not.
QStringList SubFolders(const QString& folder);

// First line of a text file, without its line break; nullopt when it cannot be opened. Reads at most 64 KiB.
std::optional<QString> ReadFirstLine(const QString& path);

// Why a whole-file read failed.
enum class FileReadError { None, Missing, NotRegular, Unreadable, TooLarge };

struct FileRead {
    QByteArray bytes;
    FileReadError error = FileReadError::None;
};

// The whole content of a regular file of at most maxBytes. Anything else (a FIFO, a device, a socket, a folder) is
// refused before it is opened, so a read never blocks.
FileRead ReadRegularFile(const QString& path, qint64 maxBytes);

} // namespace tl
