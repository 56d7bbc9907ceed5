// Backing tracks through FluidSynth and libsndfile (see backing_track.h).
#include "render/backing_track.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "midi/smf_timing.h"
#include "render/synth_library.h"

namespace {

const int kSampleRate = 44100;
// Frames written at a time: the stop flag is looked at between blocks.
const int kBlockFrames = 1024;

struct SettingsDeleter {
    void operator()(fluid_settings_t* p) const { LoadSynthLibrary()->delete_fluid_settings(p); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t* p) const
    {
        std::lock_guard<std::mutex> lock(SoundFontLock());
        LoadSynthLibrary()->delete_fluid_synth(p);
    }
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

// A synthesizer at the tracks' rate, its settings with it.
struct Synthesizer {
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings;
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth;   // freed before its settings
};

// Makes `s` a synthesizer with the SoundFont at `soundFont`; FALSE when it
// does not load. The SoundFont loads whole, every sample read: FluidSynth
// shares the samples of its SoundFonts between the synthesizers of the
// process and changes its counts of their users outside its own lock, so
// the loads and frees of samples must all be under SoundFontLock, and only
// a whole load keeps them out of the playing (loaded as the notes ask, they
// come and go with each change of instrument). Loaded whole, a SoundFont
// that a synthesizer holds is read only once: the others share its samples.
bool LoadSynthesizer(const SynthLibrary& lib, const char* soundFont, Synthesizer& s)
{
    s.settings.reset(lib.new_fluid_settings());
    if (!s.settings)
        return false;
    lib.fluid_settings_setnum(s.settings.get(), "synth.sample-rate", kSampleRate);
    // The player keeps time by the samples written, not by the clock: it
    // runs as fast as the processor allows.
    lib.fluid_settings_setstr(s.settings.get(), "player.timing-source", "sample");
    lib.fluid_settings_setint(s.settings.get(), "synth.lock-memory", 0);
    lib.fluid_settings_setint(s.settings.get(), "synth.dynamic-sample-loading", 0);
    s.synth.reset(lib.new_fluid_synth(s.settings.get()));
    if (!s.synth)
        return false;
    // A whole load sets up its samples in an OpenMP team of one thread a
    // processor, which stays for the next load: one for every worker, with
    // the signals of the thread that made it, and the address space of their
    // stacks. One thread, this one, sets them up well enough.
    if (lib.omp_set_num_threads)
        lib.omp_set_num_threads(1);
    std::lock_guard<std::mutex> lock(SoundFontLock());
    return lib.fluid_synth_sfload(s.synth.get(), soundFont, 1) >= 0;
}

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

// Below this amplitude (60 dB under full scale) a block is heard as silence.
const float kQuiet = 0.001f;

bool IsQuiet(const std::vector<float>& block)
{
    return std::all_of(block.begin(), block.end(), [](float f) { return std::fabs(f) < kQuiet; });
}

int64_t FramesOf(int64_t us)
{
    return std::min(us, kMaxTrackUs + kMaxReleaseUs) / 1000 * kSampleRate / 1000;
}

// Plays the song into the open file until its music ends at `musicEnd`
// (frames) or its player ends, and then until a block is quiet, for
// kMaxReleaseUs at most. The synthesizer's voices are no guide: a voice in
// a long release, or a note never ended, counts as active long after it
// is heard.
BackingTrackOutcome Play(const SynthLibrary& lib, fluid_synth_t* synth, fluid_player_t* player, SNDFILE* out,
                         int64_t musicEnd, const std::atomic<bool>* pStop, int64_t* pnFrames)
{
    std::vector<float> block(2 * kBlockFrames);
    const int64_t maxFrames = FramesOf(kMaxTrackUs);
    int64_t releaseEnd = -1;   // set once the music has ended
    // The player reads the song in its first block, and its length is fixed
    // from then on. It counts that length over every event of the song at
    // each call: asked at each block, a render would take time that grows
    // with the square of the song's length.
    int totalTicks = 0;
    while (*pnFrames < maxFrames) {
        if (totalTicks <= 0)
            totalTicks = lib.fluid_player_get_total_ticks(player);
        // After the song's last event the player plays on for a while; the
        // song's end is on the same clock as its notes.
        const bool bPlaying = lib.fluid_player_get_status(player) == FLUID_PLAYER_PLAYING
                              && (totalTicks <= 0 || lib.fluid_player_get_current_tick(player) < totalTicks);
        if (releaseEnd < 0 && (!bPlaying || *pnFrames >= musicEnd))
            releaseEnd = *pnFrames + FramesOf(kMaxReleaseUs);
        if (releaseEnd >= 0 && *pnFrames >= releaseEnd)
            break;
        if (pStop && pStop->load())
            return kTrackStopped;
        lib.fluid_synth_write_float(synth, kBlockFrames, block.data(), 0, 2, block.data(), 1, 2);
        if (lib.sf_writef_float(out, block.data(), kBlockFrames) != kBlockFrames)
            return kTrackWriteFailed;
        *pnFrames += kBlockFrames;
        if (releaseEnd >= 0 && IsQuiet(block))
            break;
    }
    // The player reads the song as it starts to play: a song it could not
    // read has no ticks.
    return totalTicks > 0 || lib.fluid_player_get_total_ticks(player) > 0 ? kTrackWritten : kTrackBadSong;
}

// Many files of one collection lack their last byte, the length of their
// End of Track (FF 2F 00): FluidSynth then reads none of the song, where
// this program reads its words and notes. The player gets that byte back.
// A byte after a whole file changes nothing: the player reads the tracks
// the header counts.
bool LacksEndOfTrackLength(const unsigned char* song, size_t size)
{
    return size >= 2 && song[size - 2] == 0xFF && song[size - 1] == 0x2F;
}

}  // namespace

int64_t SongMusicEnd(const unsigned char* song, size_t size)
{
    CSmfTiming timing;
    std::vector<SmfNote> room;
    return timing.TimeOffsets(song, size, nullptr, 0, nullptr) ? timing.LastNoteTime(song, room) : 0;
}

const char* SynthesizerMissing()
{
    return LoadSynthLibrary() ? nullptr : SynthLibraryError();
}

bool SoundFontLoads(const char* path)
{
    const SynthLibrary* lib = LoadSynthLibrary();
    Synthesizer synthesizer;
    return lib && lib->fluid_is_soundfont(path) != 0 && LoadSynthesizer(*lib, path, synthesizer);
}

BackingTrackOutcome RenderBackingTrack(const char* soundFont, const unsigned char* song, size_t size,
                                       const BackingTrackOptions& options, const char* path, int64_t* pnUs)
{
    if (pnUs)
        *pnUs = 0;
    // A run makes sure of the libraries before it renders (LoadSynthLibrary).
    const SynthLibrary* pLib = LoadSynthLibrary();
    if (!pLib)
        return kTrackNoSoundFont;
    const SynthLibrary& lib = *pLib;
    Synthesizer synthesizer;
    if (!LoadSynthesizer(lib, soundFont, synthesizer))
        return kTrackNoSoundFont;
    fluid_synth_t* synth = synthesizer.synth.get();

    const int percent = options.nMelodyPercent < 0 ? 0 : options.nMelodyPercent > 100 ? 100 : options.nMelodyPercent;
    // An amplitude of p percent is 200 log10(100 / p) centibels down.
    Playback playback = {&lib, synth, options.nMelodyChannel, percent == 0,
                         percent == 0 ? 0.0f : static_cast<float>(200.0 * std::log10(100.0 / percent))};
    std::unique_ptr<fluid_player_t, PlayerDeleter> player(lib.new_fluid_player(synth));
    if (!player)
        return kTrackBadSong;
    lib.fluid_player_set_playback_callback(player.get(), OnMidiEvent, &playback);
    std::vector<unsigned char> mended;
    if (LacksEndOfTrackLength(song, size)) {
        mended.assign(song, song + size);
        mended.push_back(0);
    }
    // The player copies the song as it is added.
    if (lib.fluid_player_add_mem(player.get(), mended.empty() ? song : mended.data(),
                                 mended.empty() ? size : mended.size()) != FLUID_OK
        || lib.fluid_player_play(player.get()) != FLUID_OK)
        return kTrackBadSong;
    std::vector<unsigned char>().swap(mended);

    SF_INFO info = {};
    info.samplerate = kSampleRate;
    info.channels = 2;
    info.format = options.nFormat == kTrackMp3 ? SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III : SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* out = lib.sf_open(path, SFM_WRITE, &info);
    if (!out)
        return kTrackWriteFailed;
    int64_t frames = 0;
    BackingTrackOutcome outcome =
        Play(lib, synth, player.get(), out, FramesOf(SongMusicEnd(song, size)), options.pStop, &frames);
    if (lib.sf_close(out) != 0 && outcome == kTrackWritten)
        outcome = kTrackWriteFailed;
    if (pnUs)
        *pnUs = frames * 1000000 / kSampleRate;
    return outcome;
}
