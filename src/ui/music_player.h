#pragma once
// Background music: a Standard MIDI File played through FluidSynth with a
// General MIDI sound font. Open, play with a call at the end, close; where
// the file, a sound font or an audio output is missing it stays silent.
#include "flow/ports.h"

#include <QObject>
#include <QTimer>
#include <fluidsynth/types.h>

#include <functional>
#include <string>
#include <vector>

namespace xq::ui {

// General MIDI sound fonts from Debian packages, the fullest first.
std::vector<std::string> DefaultSoundFonts();
// FluidSynth's audio outputs, tried in turn.
std::vector<std::string> DefaultAudioDrivers();

class FluidMusic : public QObject {
  public:
    explicit FluidMusic(std::vector<std::string> soundFonts = DefaultSoundFonts(),
                        std::vector<std::string> audioDrivers = DefaultAudioDrivers(),
                        QObject* parent = nullptr);
    ~FluidMusic() override;
    FluidMusic(const FluidMusic&) = delete;
    FluidMusic& operator=(const FluidMusic&) = delete;

    // Opens the file on an audio output; false, with nothing open, when the
    // file is no MIDI file, no sound font loads, no output opens, or music
    // is open already (the playing piece goes on).
    bool Open(const std::string& midiPath);
    // Starts the open piece from the beginning; finished is called once, on
    // the UI thread, when it has played to the end.
    bool Play(std::function<void()> finished);
    // Stops and closes; nothing more is heard and finished is not called.
    void Close();
    bool IsOpen() const { return Player != nullptr; }

  private:
    bool EnsureSynth();
    bool EnsureSoundFont();
    void CheckEnd();

    std::vector<std::string> SoundFonts;
    std::vector<std::string> AudioDrivers;
    fluid_settings_t* Settings = nullptr;
    fluid_synth_t* Synth = nullptr;
    bool FontLoaded = false;
    bool FontFailed = false;
    fluid_audio_driver_t* Driver = nullptr;
    fluid_player_t* Player = nullptr;
    QTimer EndPoll;
    std::function<void()> Finished;
};

// The form's music port: the piece played through FluidMusic from its file.
class MidiMusic : public Music {
  public:
    explicit MidiMusic(std::string midiPath) : Path(std::move(midiPath)) {}
    bool Play(std::function<void()> ended) override;
    void Close() override { Player.Close(); }
    bool IsOpen() const { return Player.IsOpen(); }

  private:
    std::string Path;
    FluidMusic Player;
};

} // namespace xq::ui
