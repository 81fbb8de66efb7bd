/*
 * Plays MIDI files through FluidSynth in two ways: a process-wide player and a static Render. The
 * player opens one synthesiser and audio driver on first use and keeps them. Render builds a
 * throw-away synthesiser timed by samples and writes the tune into a buffer. Both use NewSettings
 * and LoadSoundFont, so they sound alike. Play, Stop and IsPlaying take the mutex and share
 * StopLocked, which tears down the current fluid player and resets the synth. The destructor stops
 * playback first, then frees the driver, the synth and the settings in that order.
 */
#include "desktop/MidiPlayer.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <fluidsynth.h>

namespace {
constexpr int kRate = 44100;

void Quiet(int, const char*, void*) {}

// One set-up for the player and the renderer: rate, gain, no reverb tail beyond the tune.
fluid_settings_t* NewSettings(bool realtime)
{
    // Every FluidSynth log level goes to a function that does nothing, so the library prints no
    // messages.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, Quiet, nullptr);
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) return nullptr;
    fluid_settings_setnum(settings, "synth.sample-rate", kRate);
    fluid_settings_setnum(settings, "synth.gain", 0.6);
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    // Sample timing lets the player advance by the samples written, which Render needs because no
    // audio driver pulls at real time.
    if (!realtime) fluid_settings_setstr(settings, "player.timing-source", "sample");
    return settings;
}

// Loads the sound font; false when it is missing or unreadable.
bool LoadSoundFont(fluid_synth_t* synth)
{
    const QString path = CMidiPlayer::SoundFontPath();
    if (path.isEmpty()) return false;
    return fluid_synth_sfload(synth, QFile::encodeName(path).constData(), 1) != FLUID_FAILED;
}

bool IsMidiFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // The path must be a regular file before fluid_is_midifile reads its header.
    return QFileInfo(path).isFile() && fluid_is_midifile(name.constData());
}
} // namespace

CMidiPlayer& CMidiPlayer::Instance()
{
    static CMidiPlayer player;
    return player;
}

CMidiPlayer::~CMidiPlayer()
{
    std::lock_guard lock(m_mutex);
    StopLocked();
    if (m_driver) delete_fluid_audio_driver(m_driver);
    if (m_synth) delete_fluid_synth(m_synth);
    if (m_settings) delete_fluid_settings(m_settings);
}

QString CMidiPlayer::SoundFontPath()
{
    const QString chosen = qEnvironmentVariable("CALYXA_SOUNDFONT");
    // A set variable wins even when it names no file: the answer is then empty, and the standard
    // paths are not tried.
    if (!chosen.isEmpty()) return QFileInfo(chosen).isFile() ? chosen : QString();
    for (const char* candidate : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2"})
        if (QFileInfo(QString::fromLatin1(candidate)).isFile()) return QString::fromLatin1(candidate);
    return QString();
}

TuneResult CMidiPlayer::Open()
{
    // Open runs once and its outcome is fixed: a missing sound font makes every later Play return
    // NoSoundFont without trying again.
    if (m_opened) return m_openFailure;
    m_opened = true;
    m_settings = NewSettings(true);
    m_synth = m_settings ? new_fluid_synth(m_settings) : nullptr;
    // A failed settings or synth object also reports NoSoundFont; whatever was allocated stays and
    // is freed by the destructor.
    if (!m_synth || !LoadSoundFont(m_synth)) return m_openFailure = TuneResult::NoSoundFont;
    // PulseAudio first, then ALSA; never JACK, whose driver may try to start a server of its own.
    // $CALYXA_AUDIO_DRIVER names another ("file" writes to $CALYXA_AUDIO_FILE at the tune's pace).
    QList<QByteArray> drivers = {"pulseaudio", "alsa"};
    if (qEnvironmentVariableIsSet("CALYXA_AUDIO_DRIVER")) drivers = {qgetenv("CALYXA_AUDIO_DRIVER")};
    if (qEnvironmentVariableIsSet("CALYXA_AUDIO_FILE"))
        fluid_settings_setstr(m_settings, "audio.file.name", qgetenv("CALYXA_AUDIO_FILE").constData());
    for (const QByteArray& driver : drivers) {
        fluid_settings_setstr(m_settings, "audio.driver", driver.constData());
        // A failed driver leaves m_driver null, so the loop tries the next name in the list.
        m_driver = new_fluid_audio_driver(m_settings, m_synth);
        if (m_driver) break;
    }
    if (!m_driver) return m_openFailure = TuneResult::NoAudioDevice;
    return m_openFailure = TuneResult::Playing;
}

void CMidiPlayer::StopLocked()
{
    if (!m_player) return;
    fluid_player_stop(m_player);
    // Joining waits for the player to finish before it is deleted.
    fluid_player_join(m_player);
    delete_fluid_player(m_player);
    m_player = nullptr;
    // The system reset silences notes still sounding from the stopped tune, so the next tune
    // starts clean.
    if (m_synth) fluid_synth_system_reset(m_synth);
}

TuneResult CMidiPlayer::Play(const QString& path)
{
    std::lock_guard lock(m_mutex);
    StopLocked();
    // The old tune is stopped even when the new path is rejected.
    if (!IsMidiFile(path)) return TuneResult::Unplayable;
    const TuneResult opened = Open();
    if (opened != TuneResult::Playing) return opened;
    m_player = new_fluid_player(m_synth);
    if (!m_player || fluid_player_add(m_player, QFile::encodeName(path).constData()) != FLUID_OK ||
        fluid_player_play(m_player) != FLUID_OK) {
        // StopLocked also cleans up a half-made player; it returns at once when new_fluid_player
        // gave null.
        StopLocked();
        return TuneResult::Unplayable;
    }
    return TuneResult::Playing;
}

void CMidiPlayer::Stop()
{
    std::lock_guard lock(m_mutex);
    StopLocked();
}

bool CMidiPlayer::IsPlaying()
{
    std::lock_guard lock(m_mutex);
    return m_player && fluid_player_get_status(m_player) == FLUID_PLAYER_PLAYING;
}

TuneResult CMidiPlayer::Render(const QString& path, std::vector<int16_t>& samples, int& rate, int maxSeconds)
{
    samples.clear();
    rate = kRate;
    if (!IsMidiFile(path)) return TuneResult::Unplayable;
    fluid_settings_t* settings = NewSettings(false);
    fluid_synth_t* synth = settings ? new_fluid_synth(settings) : nullptr;
    // The result moves from NoSoundFont to Unplayable once a sound font loads, and to Playing once
    // the player starts, matching Play's answers.
    TuneResult result = TuneResult::NoSoundFont;
    if (synth && LoadSoundFont(synth)) {
        result = TuneResult::Unplayable;
        fluid_player_t* player = new_fluid_player(synth);
        if (player && fluid_player_add(player, QFile::encodeName(path).constData()) == FLUID_OK &&
            fluid_player_play(player) == FLUID_OK) {
            result = TuneResult::Playing;
            constexpr int kBlock = 1024;
            // The limit counts int16 values, two per frame: with the default 600 seconds it is 600
            // × 44100 × 2 = 52,920,000. The last block can overshoot it by up to 2047 values.
            const size_t limit = static_cast<size_t>(maxSeconds) * kRate * 2;
            int16_t block[kBlock * 2];
            while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING && samples.size() < limit) {
                // Writes 1024 frames: left goes to the even indices of block (offset 0, stride 2)
                // and right to the odd ones (offset 1, stride 2).
                if (fluid_synth_write_s16(synth, kBlock, block, 0, 2, block, 1, 2) != FLUID_OK) break;
                samples.insert(samples.end(), block, block + kBlock * 2);
            }
        }
        if (player) {
            fluid_player_stop(player);
            delete_fluid_player(player);
        }
    }
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
    return result;
}
