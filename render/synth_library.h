// FluidSynth and libsndfile, loaded when a run first renders a backing track
// rather than as the program starts. Linked, they bring some sixty libraries
// (sound servers, SDL, X11) into every start of versaro-cli, and a run that
// writes only texts would pay for them each time.
#pragma once

#include <fluidsynth.h>
#include <sndfile.h>

#include <mutex>

// The functions the backing tracks use, by the names of their libraries.
struct SynthLibrary {
    decltype(&::fluid_set_log_function) fluid_set_log_function;
    decltype(&::fluid_is_soundfont) fluid_is_soundfont;
    decltype(&::new_fluid_settings) new_fluid_settings;
    decltype(&::delete_fluid_settings) delete_fluid_settings;
    decltype(&::fluid_settings_setnum) fluid_settings_setnum;
    decltype(&::fluid_settings_setint) fluid_settings_setint;
    decltype(&::fluid_settings_setstr) fluid_settings_setstr;
    decltype(&::new_fluid_synth) new_fluid_synth;
    decltype(&::delete_fluid_synth) delete_fluid_synth;
    decltype(&::fluid_synth_sfload) fluid_synth_sfload;
    decltype(&::fluid_synth_set_gen) fluid_synth_set_gen;
    decltype(&::fluid_synth_handle_midi_event) fluid_synth_handle_midi_event;
    decltype(&::fluid_synth_write_float) fluid_synth_write_float;
    decltype(&::fluid_midi_event_get_type) fluid_midi_event_get_type;
    decltype(&::fluid_midi_event_get_channel) fluid_midi_event_get_channel;
    decltype(&::fluid_midi_event_get_velocity) fluid_midi_event_get_velocity;
    decltype(&::new_fluid_player) new_fluid_player;
    decltype(&::delete_fluid_player) delete_fluid_player;
    decltype(&::fluid_player_set_playback_callback) fluid_player_set_playback_callback;
    decltype(&::fluid_player_add_mem) fluid_player_add_mem;
    decltype(&::fluid_player_play) fluid_player_play;
    decltype(&::fluid_player_get_status) fluid_player_get_status;
    decltype(&::fluid_player_get_current_tick) fluid_player_get_current_tick;
    decltype(&::fluid_player_get_total_ticks) fluid_player_get_total_ticks;
    decltype(&::sf_open) sf_open;
    decltype(&::sf_writef_float) sf_writef_float;
    decltype(&::sf_close) sf_close;
    // OpenMP's, where FluidSynth was built with it (Debian's is), for the
    // threads a SoundFont loads with; nullptr where it was not.
    void (*omp_set_num_threads)(int);
};

// The libraries' functions, loaded on the first call; nullptr when either
// library or any of its functions is missing. Threads may call it at once.
const SynthLibrary* LoadSynthLibrary();

// Why the libraries did not load, for a message; empty when they did.
const char* SynthLibraryError();

// Held around every call that loads or frees a SoundFont's samples
// (fluid_synth_sfload, delete_fluid_synth): FluidSynth keeps them in one
// cache for the process, and changes its counts of their users outside the
// cache's lock, so synthesizers on several threads would otherwise free
// samples that another still plays.
std::mutex& SoundFontLock();
