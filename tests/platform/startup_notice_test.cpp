#include "platform/startup_notice.h"

#include <gtest/gtest.h>

namespace tl {
namespace {

// Guards a remove message a launcher cannot parse: an id's quote or backslash left bare ends the value early.
TEST(StartupNotice, RemoveMessageQuotesTheId) {
    EXPECT_EQ(StartupRemoveMessage("openbox-12-host-tempolite-0_TIME345"),
              "remove: ID=\"openbox-12-host-tempolite-0_TIME345\"");
    EXPECT_EQ(StartupRemoveMessage(R"(a"b\c)"), R"(remove: ID="a\"b\\c")");
}

// Guards the pieces on the wire: the ending NUL lost at a 20-byte boundary (the launcher waits for more), an empty
// extra piece, or a short last piece that leaves stale bytes.
TEST(StartupNotice, ChunksCarryTheMessageAndItsNulIn20Bytes) {
    struct Case {
        QByteArray message;
        qsizetype pieces;
    };
    for (const Case& c : {Case{"", 1}, Case{"remove: ID=\"a\"", 1}, Case{QByteArray(19, 'x'), 1},
                          Case{QByteArray(20, 'x'), 2}, Case{QByteArray(39, 'x'), 2}, Case{QByteArray(40, 'x'), 3},
                          Case{StartupRemoveMessage("openbox-12-host-tempolite-0_TIME345"), 3}}) {
        SCOPED_TRACE(c.message.constData());
        const QList<QByteArray> chunks = StartupInfoChunks(c.message);
        ASSERT_EQ(chunks.size(), c.pieces);
        QByteArray joined;
        for (const QByteArray& chunk : chunks) {
            EXPECT_EQ(chunk.size(), 20);
            joined += chunk;
        }
        EXPECT_EQ(joined.left(c.message.size()), c.message);
        EXPECT_EQ(joined.mid(c.message.size()), QByteArray(joined.size() - c.message.size(), '\0'));
    }
}

} // namespace
} // namespace tl
