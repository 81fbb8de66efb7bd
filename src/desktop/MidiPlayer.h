#pragma once
// The tune player behind the host seam: FluidSynth with the General MIDI sound font. Playing
// returns at once (FluidSynth's audio driver runs its own thread); a new tune stops the one before.
#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "host/Host.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_audio_driver_t;
struct _fluid_player_t;

class CMidiPlayer {
public:
    static CMidiPlayer& Instance();
    ~CMidiPlayer();

    TuneResult Play(const QString& path);
    void Stop();
    bool IsPlaying();

    // The sound font the player loads: $CALYXA_SOUNDFONT, else the fluid-soundfont-gm file.
    static QString SoundFontPath();

    // The same synthesiser set-up rendering the whole tune into memory (interleaved stereo, 16 bits,
    // at rate), at most maxSeconds long. Answers what Play would say about the file.
    static TuneResult Render(const QString& path, std::vector<int16_t>& samples, int& rate, int maxSeconds = 600);

private:
    CMidiPlayer() = default;
    TuneResult Open();
    void StopLocked();

    std::mutex m_mutex;
    _fluid_hashtable_t* m_settings = nullptr;
    _fluid_synth_t* m_synth = nullptr;
    _fluid_audio_driver_t* m_driver = nullptr;
    _fluid_player_t* m_player = nullptr;
    TuneResult m_openFailure = TuneResult::Playing; // kept: a missing device is not looked for again and again
    bool m_opened = false;
};
