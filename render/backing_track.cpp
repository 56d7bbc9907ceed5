// Backing tracks through FluidSynth and libsndfile (see backing_track.h).
#include "render/backing_track.h"

#include <cmath>
#include <memory>
#include <vector>

#include "render/synth_library.h"

namespace {

const int kSampleRate = 44100;
// Frames written at a time: the stop flag is looked at between blocks.
const int kBlockFrames = 1024;

struct SettingsDeleter {
    void operator()(fluid_settings_t* p) const { LoadSynthLibrary()->delete_fluid_settings(p); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t* p) const { LoadSynthLibrary()->delete_fluid_synth(p); }
};
struct PlayerDeleter {
    void operator()(fluid_player_t* p) const { LoadSynthLibrary()->delete_fluid_player(p); }
};

// What the player's events go through on their way to the synthesizer.
struct Playback {
    const SynthLibrary* pLib;
    fluid_synth_t* pSynth;
    int nChannel;           // the melody's, or -1
    bool bMute;             // its notes are left out
    float fAttenuation;     // centibels off its volume
};

const int kNoteOn = 0x90;

// Called for each MIDI event the player plays. A song that resets its
// controllers also clears the channel's attenuation, so it is set again
// before each of the melody's notes.
int OnMidiEvent(void* data, fluid_midi_event_t* event)
{
    const Playback* playback = static_cast<const Playback*>(data);
    const SynthLibrary& lib = *playback->pLib;
    if (playback->nChannel >= 0 && lib.fluid_midi_event_get_type(event) == kNoteOn
        && lib.fluid_midi_event_get_channel(event) == playback->nChannel
        && lib.fluid_midi_event_get_velocity(event) > 0) {
        if (playback->bMute)
            return FLUID_OK;
        lib.fluid_synth_set_gen(playback->pSynth, playback->nChannel, GEN_ATTENUATION, playback->fAttenuation);
    }
    return lib.fluid_synth_handle_midi_event(playback->pSynth, event);
}

// Plays the song into the open .ogg until it ends.
BackingTrackOutcome Play(const SynthLibrary& lib, fluid_synth_t* synth, fluid_player_t* player, SNDFILE* out, const std::atomic<bool>* pStop,
                         int64_t* pnFrames)
{
    std::vector<float> block(2 * kBlockFrames);
    const int64_t maxFrames = kMaxTrackUs / 1000000 * kSampleRate;
    // After the song's last event the player plays on for a while, for the
    // notes to fade; the track ends with the song, on the same clock as the notes.
    while (lib.fluid_player_get_status(player) == FLUID_PLAYER_PLAYING && *pnFrames < maxFrames
           && (lib.fluid_player_get_total_ticks(player) <= 0
               || lib.fluid_player_get_current_tick(player) < lib.fluid_player_get_total_ticks(player))) {
        if (pStop && pStop->load())
            return kTrackStopped;
        lib.fluid_synth_write_float(synth, kBlockFrames, block.data(), 0, 2, block.data(), 1, 2);
        if (lib.sf_writef_float(out, block.data(), kBlockFrames) != kBlockFrames)
            return kTrackWriteFailed;
        *pnFrames += kBlockFrames;
    }
    // The player reads the song as it starts to play: a song it could not
    // read has no ticks.
    return lib.fluid_player_get_total_ticks(player) > 0 ? kTrackWritten : kTrackBadSong;
}

}  // namespace

const char* SynthesizerMissing()
{
    return LoadSynthLibrary() ? nullptr : SynthLibraryError();
}

bool IsSoundFont(const char* path)
{
    const SynthLibrary* lib = LoadSynthLibrary();
    return lib && lib->fluid_is_soundfont(path) != 0;
}

BackingTrackOutcome RenderBackingTrack(const char* soundFont, const unsigned char* song, size_t size,
                                       const BackingTrackOptions& options, const char* oggPath, int64_t* pnUs)
{
    if (pnUs)
        *pnUs = 0;
    // A run makes sure of the libraries before it renders (LoadSynthLibrary).
    const SynthLibrary* pLib = LoadSynthLibrary();
    if (!pLib)
        return kTrackNoSoundFont;
    const SynthLibrary& lib = *pLib;
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(lib.new_fluid_settings());
    if (!settings)
        return kTrackNoSoundFont;
    lib.fluid_settings_setnum(settings.get(), "synth.sample-rate", kSampleRate);
    // The player keeps time by the samples written, not by the clock: it
    // runs as fast as the processor allows.
    lib.fluid_settings_setstr(settings.get(), "player.timing-source", "sample");
    lib.fluid_settings_setint(settings.get(), "synth.lock-memory", 0);
    lib.fluid_settings_setint(settings.get(), "synth.dynamic-sample-loading", 1);
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth(lib.new_fluid_synth(settings.get()));
    if (!synth || lib.fluid_synth_sfload(synth.get(), soundFont, 1) < 0)
        return kTrackNoSoundFont;

    const int percent = options.nMelodyPercent < 0 ? 0 : options.nMelodyPercent > 100 ? 100 : options.nMelodyPercent;
    // An amplitude of p percent is 200 log10(100 / p) centibels down.
    Playback playback = {&lib, synth.get(), options.nMelodyChannel, percent == 0,
                         percent == 0 ? 0.0f : static_cast<float>(200.0 * std::log10(100.0 / percent))};
    std::unique_ptr<fluid_player_t, PlayerDeleter> player(lib.new_fluid_player(synth.get()));
    if (!player)
        return kTrackBadSong;
    lib.fluid_player_set_playback_callback(player.get(), OnMidiEvent, &playback);
    if (lib.fluid_player_add_mem(player.get(), song, size) != FLUID_OK || lib.fluid_player_play(player.get()) != FLUID_OK)
        return kTrackBadSong;

    SF_INFO info = {};
    info.samplerate = kSampleRate;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* out = lib.sf_open(oggPath, SFM_WRITE, &info);
    if (!out)
        return kTrackWriteFailed;
    int64_t frames = 0;
    BackingTrackOutcome outcome = Play(lib, synth.get(), player.get(), out, options.pStop, &frames);
    if (lib.sf_close(out) != 0 && outcome == kTrackWritten)
        outcome = kTrackWriteFailed;
    if (pnUs)
        *pnUs = frames * 1000000 / kSampleRate;
    return outcome;
}
