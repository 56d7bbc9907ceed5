// FluidSynth and libsndfile through dlopen (see synth_library.h).
#include "render/synth_library.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace {

// The libraries' sonames: the ABI the headers of the build describe
// (FluidSynth 2.2 and later is libfluidsynth.so.3).
const char* const kFluidSynth = "libfluidsynth.so.3";
const char* const kSndFile = "libsndfile.so.1";

SynthLibrary g_library;
const SynthLibrary* g_pLoaded = nullptr;
std::string g_error;

template <typename Function>
bool Bind(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function)
        g_error = std::string(name) + ": " + dlerror();
    return function != nullptr;
}

// The libraries stay loaded for the rest of the run.
bool Load()
{
    void* fluid = dlopen(kFluidSynth, RTLD_NOW | RTLD_LOCAL);
    void* sndfile = fluid ? dlopen(kSndFile, RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!fluid || !sndfile) {
        const char* error = dlerror();
        g_error = error ? error : fluid ? kSndFile : kFluidSynth;
        return false;
    }
    SynthLibrary& l = g_library;
#define BIND(library, name) Bind(library, #name, l.name)
    return BIND(fluid, fluid_set_log_function) && BIND(fluid, fluid_is_soundfont)
           && BIND(fluid, new_fluid_settings) && BIND(fluid, delete_fluid_settings)
           && BIND(fluid, fluid_settings_setnum) && BIND(fluid, fluid_settings_setint)
           && BIND(fluid, fluid_settings_setstr) && BIND(fluid, new_fluid_synth) && BIND(fluid, delete_fluid_synth)
           && BIND(fluid, fluid_synth_sfload) && BIND(fluid, fluid_synth_set_gen)
           && BIND(fluid, fluid_synth_handle_midi_event) && BIND(fluid, fluid_synth_write_float)
           && BIND(fluid, fluid_midi_event_get_type) && BIND(fluid, fluid_midi_event_get_channel)
           && BIND(fluid, fluid_midi_event_get_velocity) && BIND(fluid, new_fluid_player)
           && BIND(fluid, delete_fluid_player) && BIND(fluid, fluid_player_set_playback_callback)
           && BIND(fluid, fluid_player_add_mem) && BIND(fluid, fluid_player_play)
           && BIND(fluid, fluid_player_get_status) && BIND(fluid, fluid_player_get_current_tick)
           && BIND(fluid, fluid_player_get_total_ticks) && BIND(sndfile, sf_open) && BIND(sndfile, sf_writef_float)
           && BIND(sndfile, sf_close);
#undef BIND
}

}  // namespace

const SynthLibrary* LoadSynthLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { g_pLoaded = Load() ? &g_library : nullptr; });
    return g_pLoaded;
}

const char* SynthLibraryError()
{
    LoadSynthLibrary();
    return g_error.c_str();
}
