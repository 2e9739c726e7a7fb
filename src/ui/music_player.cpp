#include "music_player.h"

#include <fluidsynth.h>

#include <filesystem>

namespace xq::ui {

namespace {

// FluidSynth reports every failure on the terminal; the program is silent
// where music cannot play, and says nothing either.
void QuietLibrary() {
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
        fluid_set_log_function(level, nullptr, nullptr);
}

} // namespace

std::vector<std::string> DefaultSoundFonts() {
    return {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
            "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"};
}

std::vector<std::string> DefaultAudioDrivers() {
    // JACK is left out, as it may start a sound server.
    return {"pulseaudio", "pipewire", "alsa"};
}

FluidMusic::FluidMusic(std::vector<std::string> soundFonts, std::vector<std::string> audioDrivers,
                       QObject* parent)
    : QObject(parent), SoundFonts(std::move(soundFonts)), AudioDrivers(std::move(audioDrivers)) {
    EndPoll.setInterval(200);
    connect(&EndPoll, &QTimer::timeout, this, [this] { CheckEnd(); });
}

FluidMusic::~FluidMusic() {
    Close();
    if (Synth != nullptr) delete_fluid_synth(Synth);
    if (Settings != nullptr) delete_fluid_settings(Settings);
}

bool FluidMusic::EnsureSynth() {
    if (Synth != nullptr) return true;
    QuietLibrary();
    if (Settings == nullptr) Settings = new_fluid_settings();
    if (Settings == nullptr) return false;
    fluid_settings_setint(Settings, "synth.lock-memory", 0);
    Synth = new_fluid_synth(Settings);
    return Synth != nullptr;
}

bool FluidMusic::EnsureSoundFont() {
    if (FontLoaded) return true;
    // A missing sound font does not come back while the program runs, and
    // loading one is slow: try once.
    if (FontFailed) return false;
    for (const std::string& font : SoundFonts) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(font, error)) continue;
        if (fluid_synth_sfload(Synth, font.c_str(), 1) != FLUID_FAILED) {
            FontLoaded = true;
            return true;
        }
    }
    FontFailed = true;
    return false;
}

bool FluidMusic::Open(const std::string& midiPath) {
    if (IsOpen()) return false;
    std::error_code error;
    if (!std::filesystem::is_regular_file(midiPath, error) || !fluid_is_midifile(midiPath.c_str()))
        return false;
    if (!EnsureSynth()) return false;
    // The output before the sound font: without a device there is no need to
    // load a large font.
    for (const std::string& name : AudioDrivers) {
        if (fluid_settings_setstr(Settings, "audio.driver", name.c_str()) != FLUID_OK) continue;
        Driver = new_fluid_audio_driver(Settings, Synth);
        if (Driver != nullptr) break;
    }
    if (Driver == nullptr || !EnsureSoundFont()) {
        Close();
        return false;
    }
    Player = new_fluid_player(Synth);
    if (Player == nullptr || fluid_player_add(Player, midiPath.c_str()) != FLUID_OK) {
        Close();
        return false;
    }
    return true;
}

bool FluidMusic::Play(std::function<void()> finished) {
    if (!IsOpen() || fluid_player_play(Player) != FLUID_OK) return false;
    Finished = std::move(finished);
    EndPoll.start();
    return true;
}

void FluidMusic::CheckEnd() {
    if (!IsOpen() || fluid_player_get_status(Player) != FLUID_PLAYER_DONE) return;
    EndPoll.stop();
    // The handler usually closes and reopens this player: call a copy.
    const std::function<void()> finished = std::move(Finished);
    Finished = nullptr;
    if (finished) finished();
}

void FluidMusic::Close() {
    EndPoll.stop();
    Finished = nullptr;
    // The output first, so that nothing renders while the rest goes.
    if (Driver != nullptr) delete_fluid_audio_driver(Driver);
    Driver = nullptr;
    if (Player != nullptr) {
        fluid_player_stop(Player);
        delete_fluid_player(Player);
    }
    Player = nullptr;
    if (Synth != nullptr) fluid_synth_system_reset(Synth);
}

bool MidiMusic::Play(std::function<void()> ended) {
    if (!Player.Open(Path)) return false;
    if (Player.Play(std::move(ended))) return true;
    Player.Close();
    return false;
}

} // namespace xq::ui
