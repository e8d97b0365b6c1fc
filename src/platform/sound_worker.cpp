#include "platform/sound_worker.h"

#include "platform/sound_libraries.h"
#include "platform/sound_voice.h"

#include <utility>

namespace tl {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Slack beyond a sound's own length before giving up on a device that stopped asking for data.
constexpr auto kStallSlack = std::chrono::seconds(3);

// A run of sounds, one device at a time. A pending sound is taken in any state: its device opens first and the one
// before closes after. Otherwise:
//   Idle      -> the worker ends
//   Playing   -> Lingering once the sound was heard to its end (unless the service is going);
//                Idle, its device closed, once it was cut off, the service is going, or the device stalled
//   Lingering -> Idle, its device closed, once the linger has passed
class SoundWorker {
public:
    SoundWorker(SoundShared& shared, std::chrono::milliseconds linger) : m_shared(shared), m_linger(linger) {}

    void Run(std::thread previous) {
        if (previous.joinable()) previous.join();
        m_sdl = SdlLibrary();
        m_audioUp = m_sdl && StartAudio(*m_sdl);

        std::unique_lock lock(m_shared.mutex);
        if (!m_sdl) m_shared.noLibrary = true;
        if (!m_audioUp) m_shared.failedAt = SteadyClock::now();
        while (Step(lock)) {
        }
        m_shared.workerRunning = false;
        m_shared.changed.notify_all();
        lock.unlock();
        if (m_audioUp) StopAudio(*m_sdl);
        // A worker starts for every run of sounds: what SDL kept for this thread must go with it.
        if (m_sdl && m_sdl->tlsCleanup) m_sdl->tlsCleanup();
    }

private:
    enum class State { Idle, Playing, Lingering };

    // One transition, or one wait for something to change; false when the worker is done.
    bool Step(std::unique_lock<std::mutex>& lock) {
        if (m_shared.pending) {
            TakePending(lock);
            return true;
        }
        const auto now = SteadyClock::now();
        switch (m_state) {
        case State::Idle:
            return false;
        case State::Playing:
            if (m_current->heard && !m_shared.shutdown) {
                // Its device stays a moment, so the next word of a sentence starts at once.
                m_state = State::Lingering;
                m_closeAt = now + m_linger;
            } else if (m_current->heard || m_current->stop || m_shared.shutdown || now >= m_giveUpAt) {
                CloseCurrent(lock);
            } else {
                m_shared.changed.wait_until(lock, m_giveUpAt);
            }
            return true;
        case State::Lingering:
            if (now >= m_closeAt)
                CloseCurrent(lock);
            else
                m_shared.changed.wait_until(lock, m_closeAt);
            return true;
        }
        return false;
    }

    // Opens the pending sound's device, then closes the current one: SDL takes a few buffers to close a device, and
    // the cut-off sound is silent already. Drivers with a single device open one only once the old is closed.
    void TakePending(std::unique_lock<std::mutex>& lock) {
        const std::shared_ptr<SdlVoice> next = std::exchange(m_shared.pending, nullptr);
        if (!m_audioUp || m_shared.shutdown) {
            next->closed = true;
            m_shared.changed.notify_all();
            return;
        }
        lock.unlock();
        const auto start = [&next, this]() -> SDL_AudioDeviceID {
            const SDL_AudioDeviceID opened = next->stop ? 0 : next->OpenDevice(*m_sdl);
            if (opened != 0) {
                next->started = true;
                m_sdl->pauseAudioDevice(opened, 0);
            }
            return opened;
        };
        SDL_AudioDeviceID nextDevice = start();
        if (m_device != 0) m_sdl->closeAudioDevice(m_device);
        if (nextDevice == 0 && m_device != 0) nextDevice = start();
        lock.lock();
        if (m_current) m_current->closed = true;
        m_current.reset();
        m_device = nextDevice;
        if (nextDevice != 0) {
            m_shared.failedAt.reset();
            m_current = next;
            m_giveUpAt = SteadyClock::now() + next->Length() + kStallSlack;
            m_state = State::Playing;
        } else {
            if (!next->stop) m_shared.failedAt = SteadyClock::now();
            next->closed = true;
            m_state = State::Idle;
        }
        m_shared.changed.notify_all();
    }

    void CloseCurrent(std::unique_lock<std::mutex>& lock) {
        lock.unlock();
        m_sdl->closeAudioDevice(m_device);
        lock.lock();
        m_current->closed = true;
        m_current.reset();
        m_device = 0;
        m_state = State::Idle;
        m_shared.changed.notify_all();
    }

    SoundShared& m_shared;
    const std::chrono::milliseconds m_linger;
    const SdlApi* m_sdl = nullptr;
    bool m_audioUp = false;
    State m_state = State::Idle;
    std::shared_ptr<SdlVoice> m_current; // the sound whose device is open; set exactly when not Idle
    SDL_AudioDeviceID m_device = 0;
    SteadyClock::time_point m_giveUpAt; // Playing: the device stalled if the sound has not ended by then
    SteadyClock::time_point m_closeAt;  // Lingering: when the device closes
};

} // namespace

void RunSoundWorker(SoundShared& shared, std::chrono::milliseconds linger, std::thread previous) {
    SoundWorker(shared, linger).Run(std::move(previous));
}

} // namespace tl
