// FluidSynth and libsndfile through dlopen (see synth_library.h).
#include "render/synth_library.h"

#include <dlfcn.h>

#include <string>

namespace {

// The libraries' sonames: the ABI the headers of the build describe
// (FluidSynth 2.2 and later is libfluidsynth.so.3).
const char* const kFluidSynth = "libfluidsynth.so.3";
const char* const kSndFile = "libsndfile.so.1";

// GLib's handler of log messages and the function that sets it, as GLib
// declares them: FluidSynth 2.3 and the libraries it loads SoundFonts with
// (libinstpatch) report through GLib's log, which prints on the standard
// error.
using GLogHandler = void (*)(const char* domain, int level, const char* message, void* data);
using GLogSetDefaultHandler = GLogHandler (*)(GLogHandler handler, void* data);

void IgnoreLogMessage(const char*, int, const char*, void*)
{
}

// The libraries as the process loaded them; they stay loaded until it ends.
struct Loaded {
    SynthLibrary library = {};
    bool bReady = false;
    std::string strError;   // why they are not ready

    template <typename Function>
    bool Bind(void* handle, const char* name, Function& function)
    {
        function = reinterpret_cast<Function>(dlsym(handle, name));
        if (!function)
            strError = std::string(name) + ": " + dlerror();
        return function != nullptr;
    }
};

Loaded Load()
{
    Loaded loaded;
    void* fluid = dlopen(kFluidSynth, RTLD_NOW | RTLD_LOCAL);
    void* sndfile = fluid ? dlopen(kSndFile, RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!fluid || !sndfile) {
        const char* error = dlerror();
        loaded.strError = error ? error : fluid ? kSndFile : kFluidSynth;
        return loaded;
    }
    SynthLibrary& l = loaded.library;
#define BIND(handle, name) loaded.Bind(handle, #name, l.name)
    loaded.bReady = BIND(fluid, fluid_set_log_function) && BIND(fluid, fluid_is_soundfont)
                    && BIND(fluid, new_fluid_settings) && BIND(fluid, delete_fluid_settings)
                    && BIND(fluid, fluid_settings_setnum) && BIND(fluid, fluid_settings_setint)
                    && BIND(fluid, fluid_settings_setstr) && BIND(fluid, new_fluid_synth)
                    && BIND(fluid, delete_fluid_synth) && BIND(fluid, fluid_synth_sfload)
                    && BIND(fluid, fluid_synth_set_gen) && BIND(fluid, fluid_synth_handle_midi_event)
                    && BIND(fluid, fluid_synth_write_float) && BIND(fluid, fluid_midi_event_get_type)
                    && BIND(fluid, fluid_midi_event_get_channel) && BIND(fluid, fluid_midi_event_get_velocity)
                    && BIND(fluid, new_fluid_player) && BIND(fluid, delete_fluid_player)
                    && BIND(fluid, fluid_player_set_playback_callback) && BIND(fluid, fluid_player_add_mem)
                    && BIND(fluid, fluid_player_play) && BIND(fluid, fluid_player_get_status)
                    && BIND(fluid, fluid_player_get_current_tick) && BIND(fluid, fluid_player_get_total_ticks)
                    && BIND(sndfile, sf_open) && BIND(sndfile, sf_writef_float) && BIND(sndfile, sf_close);
#undef BIND
    // FluidSynth prints its warnings on the standard error by default; this
    // program learns of failures from return values, and says what it will.
    // So too GLib's, where FluidSynth uses GLib (it comes with it, and
    // dlsym finds it among FluidSynth's own libraries).
    if (loaded.bReady) {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            l.fluid_set_log_function(level, nullptr, nullptr);
        l.omp_set_num_threads = reinterpret_cast<void (*)(int)>(dlsym(fluid, "omp_set_num_threads"));
        if (auto setHandler = reinterpret_cast<GLogSetDefaultHandler>(dlsym(fluid, "g_log_set_default_handler")))
            setHandler(IgnoreLogMessage, nullptr);
    }
    return loaded;
}

// Loaded on the first call, once, whichever thread makes it.
const Loaded& Libraries()
{
    static const Loaded s_loaded = Load();
    return s_loaded;
}

}  // namespace

const SynthLibrary* LoadSynthLibrary()
{
    return Libraries().bReady ? &Libraries().library : nullptr;
}

const char* SynthLibraryError()
{
    return Libraries().strError.c_str();
}

std::mutex& SoundFontLock()
{
    static std::mutex s_lock;
    return s_lock;
}
