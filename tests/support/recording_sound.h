#pragma once
// A sound service for tests: records every (file, flags) it is asked to play, plays nothing, and can run a callback
// per play (for example to move a FakeClock on by the length of a word).

#include "platform/sound.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace tl {

class RecordingSound final : public ISound {
public:
    struct Call {
        QString fileName;
        unsigned flags = 0;
    };
    using PlayHook = std::function<void(const QString& fileName, unsigned flags)>;

    void Play(const QString& fileName, unsigned flags) override {
        m_calls.push_back({fileName, flags});
        if (m_onPlay) m_onPlay(fileName, flags);
    }

    void Stop() override { ++m_stops; }
    int Stops() const { return m_stops; }

    void OnPlay(PlayHook hook) { m_onPlay = std::move(hook); }
    const std::vector<Call>& Calls() const { return m_calls; }
    QStringList Files() const {
        QStringList files;
        for (const Call& c : m_calls)
            files << c.fileName;
        return files;
    }
    void Clear() { m_calls.clear(); }

private:
    std::vector<Call> m_calls;
    PlayHook m_onPlay;
    int m_stops = 0;
};

} // namespace tl
