#pragma once
// The sound service's worker thread: it opens each sound's device, closes it once the sound is over, and exits when
// nothing is left to play. The only thread that calls SDL. Included by the sound service's own files only.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace tl {

class SdlVoice;

// What the service's calls and its worker share. `mutex` guards every member but the counter, and the voices' flags;
// `changed` hears of every change.
struct SoundShared {
    std::mutex mutex;
    std::condition_variable changed;
    std::shared_ptr<SdlVoice> pending; // handed to the worker, not opened yet
    bool workerRunning = false;
    bool shutdown = false;                                         // the service is going: open nothing more
    std::optional<std::chrono::steady_clock::time_point> failedAt; // when no audio device opened last
    bool noLibrary = false;                                        // SDL could not be loaded: nothing ever plays
    std::atomic<std::int64_t> framesDelivered{0};                  // added to by the audio thread
};

// The worker's body. It first waits for the worker before it (`previous`), which may still be closing its device or
// shutting SDL down. A sound heard to its end keeps its device `linger` longer, for the next word of a sentence.
// Sets `workerRunning` false as it ends.
void RunSoundWorker(SoundShared& shared, std::chrono::milliseconds linger, std::thread previous);

} // namespace tl
