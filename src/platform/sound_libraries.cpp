#include "platform/sound_libraries.h"

#include <QLibrary>
#include <QString>

#ifdef __linux__
#include <dlfcn.h>
#endif

#include <initializer_list>
#include <optional>

namespace tl {

namespace {

struct LibraryName {
    const char* name;
    int version; // the major version in the file name; -1 for none
};

template <typename Fn> bool Resolve(QLibrary& library, const char* symbol, Fn& fn) {
    fn = reinterpret_cast<Fn>(library.resolve(symbol));
    return fn != nullptr;
}

// The first of `names` that loads and has every function `resolveAll` asks for.
template <typename Api, typename ResolveAll>
std::optional<Api> LoadApi(std::initializer_list<LibraryName> names, ResolveAll resolveAll) {
    for (const LibraryName& n : names) {
        QLibrary library;
        if (n.version >= 0)
            library.setFileNameAndVersion(QString::fromLatin1(n.name), n.version);
        else
            library.setFileName(QString::fromLatin1(n.name));
        // Its functions are kept for the life of the process, and SDL's threads may outlive any owner of ours.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (!library.load()) continue;
        Api api;
        if (resolveAll(library, api)) return api;
    }
    return std::nullopt;
}

void SDLCALL DiscardLog(void*, int, SDL_LogPriority, const char*) {}

#ifdef __linux__
extern "C" void DiscardAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// alsa-lib writes its complaints (no card, no default device) straight to stderr; a headless machine would show
// them on every retry. SDL opens the same library by its soname, so a handler set here applies to SDL's use too.
void SilenceAlsa() {
#ifdef __linux__
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL); // kept loaded for the handler's sake
        if (!alsa) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&DiscardAlsaError);
        return true;
    }();
    (void)done;
#endif
}

} // namespace

const SndfileApi* SndfileLibrary() {
    static const std::optional<SndfileApi> api =
        LoadApi<SndfileApi>({{"sndfile", 1}, {"sndfile", -1}}, [](QLibrary& library, SndfileApi& a) {
            return Resolve(library, "sf_open_fd", a.openFd) && Resolve(library, "sf_readf_float", a.readfFloat) &&
                   Resolve(library, "sf_close", a.close);
        });
    return api ? &*api : nullptr;
}

const SdlApi* SdlLibrary() {
    static const std::optional<SdlApi> api =
        LoadApi<SdlApi>({{"SDL2-2.0", 0}, {"SDL2", -1}}, [](QLibrary& library, SdlApi& a) {
            return Resolve(library, "SDL_LogSetOutputFunction", a.logSetOutputFunction) &&
                   Resolve(library, "SDL_SetHint", a.setHint) &&
                   Resolve(library, "SDL_InitSubSystem", a.initSubSystem) &&
                   Resolve(library, "SDL_QuitSubSystem", a.quitSubSystem) &&
                   Resolve(library, "SDL_OpenAudioDevice", a.openAudioDevice) &&
                   Resolve(library, "SDL_PauseAudioDevice", a.pauseAudioDevice) &&
                   Resolve(library, "SDL_CloseAudioDevice", a.closeAudioDevice) &&
                   (Resolve(library, "SDL_TLSCleanup", a.tlsCleanup) || true);
        });
    return api ? &*api : nullptr;
}

bool StartAudio(const SdlApi& sdl) {
    SilenceAlsa();
    // SDL may not print, catch signals or announce itself under its own name.
    sdl.logSetOutputFunction(&DiscardLog, nullptr);
    sdl.setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdl.setHint(SDL_HINT_APP_NAME, "Tempolite");
    sdl.setHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Clock sounds");
    return sdl.initSubSystem(SDL_INIT_AUDIO) == 0;
}

void StopAudio(const SdlApi& sdl) {
    sdl.quitSubSystem(SDL_INIT_AUDIO);
}

} // namespace tl
