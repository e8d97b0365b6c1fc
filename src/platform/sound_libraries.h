#pragma once
// SDL2 and libsndfile are loaded when the first sound plays, not linked: the idle clock plays a sound an hour at most,
// and linking would map them and the sound servers and codecs they pull in (megabytes) into every run. Only their
// headers are used for types and constants; the functions come from here. Included by the sound service's own files
// only.

#include <SDL.h>
#include <sndfile.h>

namespace tl {

struct SndfileApi {
    decltype(&sf_open_fd) openFd = nullptr;
    decltype(&sf_readf_float) readfFloat = nullptr;
    decltype(&sf_close) close = nullptr;
};

// Loaded on first use, once per process: null when the library is not on this machine, and it stays so.
const SndfileApi* SndfileLibrary();

struct SdlApi {
    decltype(&SDL_LogSetOutputFunction) logSetOutputFunction = nullptr;
    decltype(&SDL_SetHint) setHint = nullptr;
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&SDL_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) closeAudioDevice = nullptr;
    // Frees what SDL keeps per thread (its error text, ...); SDL frees it only for threads it started itself. Null
    // before SDL 2.0.16, where each worker thread leaves that behind.
    decltype(&SDL_TLSCleanup) tlsCleanup = nullptr;
};

// As SndfileLibrary(), but called on the worker thread: an async play does not hold the window's thread while SDL and
// all it pulls in load.
const SdlApi* SdlLibrary();

// SDL's audio is up only while sounds play: between sounds no SDL thread exists at all (some drivers keep a
// device-watching thread that wakes ten times a second while the subsystem is up). Starting it also keeps SDL and
// alsa-lib from printing; false when no audio driver starts.
bool StartAudio(const SdlApi& sdl);
void StopAudio(const SdlApi& sdl);

} // namespace tl
