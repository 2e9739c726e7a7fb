// The sound effects and the music, checked without an audio device: the
// effects as built into the program, the music rendered offline.
#include "effect_player.h"
#include "music_player.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

namespace xq::ui {
namespace {

struct Wave {
    int Format = 0, Channels = 0, Rate = 0, Bits = 0;
    std::vector<std::int16_t> Samples;
};

std::uint32_t Le(const QByteArray& b, qsizetype at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(b[at + i]);
    return v;
}

// A RIFF WAVE file's format and 16-bit samples; nothing if it is not one.
std::optional<Wave> ParseWave(const QByteArray& b) {
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") return std::nullopt;
    if (Le(b, 4, 4) + 8 != static_cast<std::uint32_t>(b.size())) return std::nullopt;
    Wave w;
    bool data = false;
    for (qsizetype at = 12; at + 8 <= b.size();) {
        const QByteArray id = b.mid(at, 4);
        const qsizetype size = Le(b, at + 4, 4);
        if (at + 8 + size > b.size()) return std::nullopt;
        if (id == "fmt " && size >= 16) {
            w.Format = static_cast<int>(Le(b, at + 8, 2));
            w.Channels = static_cast<int>(Le(b, at + 10, 2));
            w.Rate = static_cast<int>(Le(b, at + 12, 4));
            w.Bits = static_cast<int>(Le(b, at + 22, 2));
        } else if (id == "data") {
            w.Samples.resize(static_cast<std::size_t>(size / 2));
            std::memcpy(w.Samples.data(), b.constData() + at + 8, w.Samples.size() * 2);
            data = true;
        }
        at += 8 + size + (size & 1);
    }
    if (!data) return std::nullopt;
    return w;
}

TEST(SoundEffects, AreShortMonoPcmAndAudible) {
    struct Case {
        SoundEffect Effect;
        double MinSeconds, MaxSeconds;
    };
    // A move must not still click when the next one comes; the gong may ring.
    const Case cases[] = {{SoundEffect::Move, 0.05, 0.2},
                          {SoundEffect::Capture, 0.12, 0.4},
                          {SoundEffect::Check, 0.3, 1.2},
                          {SoundEffect::End, 0.8, 2.0},
                          // Ten beeps in ten seconds must stay apart.
                          {SoundEffect::Beep, 0.05, 0.15}};
    ASSERT_EQ(std::size(cases), AllSoundEffects.size());
    for (const Case& c : cases) {
        const std::string name(EffectName(c.Effect));
        SCOPED_TRACE(name);
        QFile file(QStringLiteral(":/sounds/%1.wav").arg(QString::fromStdString(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "built into the program";
        const auto wave = ParseWave(file.readAll());
        ASSERT_TRUE(wave.has_value());
        EXPECT_EQ(wave->Format, 1) << "plain PCM";
        EXPECT_EQ(wave->Channels, 1);
        EXPECT_EQ(wave->Rate, 22050);
        EXPECT_EQ(wave->Bits, 16);
        const double seconds = static_cast<double>(wave->Samples.size()) / wave->Rate;
        EXPECT_GE(seconds, c.MinSeconds);
        EXPECT_LE(seconds, c.MaxSeconds);
        int peak = 0;
        for (std::int16_t s : wave->Samples) peak = std::max(peak, std::abs(int{s}));
        EXPECT_GT(peak, 16000) << "loud enough to be heard";
        ASSERT_FALSE(wave->Samples.empty());
        EXPECT_LT(std::abs(int{wave->Samples.back()}), 300) << "ends without a click";
    }
}

TEST(Music, RendersOfflineToAboutAMinuteOfSound) {
    const auto fonts = DefaultSoundFonts();
    const auto font = std::find_if(fonts.begin(), fonts.end(), [](const std::string& f) {
        return std::filesystem::is_regular_file(f);
    });
    ASSERT_NE(font, fonts.end()) << "a General MIDI sound font is installed with the program";

    constexpr int Rate = 22050;
    fluid_settings_t* settings = new_fluid_settings();
    // Time follows the samples rendered, not the clock: as fast as it goes.
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_settings_setnum(settings, "synth.sample-rate", Rate);
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid_synth_t* synth = new_fluid_synth(settings);
    ASSERT_NE(fluid_synth_sfload(synth, font->c_str(), 1), FLUID_FAILED);
    fluid_player_t* player = new_fluid_player(synth);
    ASSERT_EQ(fluid_player_add(player, QARVEL_MUSIC_FILE), FLUID_OK);
    ASSERT_EQ(fluid_player_play(player), FLUID_OK);

    // Loudness of every second, up to three minutes.
    std::vector<double> secondRms;
    std::vector<std::int16_t> block(2 * Rate);
    while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING && secondRms.size() < 180) {
        ASSERT_EQ(fluid_synth_write_s16(synth, Rate, block.data(), 0, 2, block.data(), 1, 2),
                  FLUID_OK);
        double sum = 0;
        for (std::int16_t s : block) sum += static_cast<double>(s) * s;
        secondRms.push_back(std::sqrt(sum / static_cast<double>(block.size())));
    }
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);

    // The piece is heard from its first second to its last loud one, with no
    // silent stretch between, and that is about a minute.
    const auto lastLoud =
        std::find_if(secondRms.rbegin(), secondRms.rend(), [](double rms) { return rms > 100.0; });
    ASSERT_NE(lastLoud, secondRms.rend()) << "not silent";
    const std::size_t heard = static_cast<std::size_t>(secondRms.rend() - lastLoud);
    EXPECT_GE(heard, 50u) << "about a minute";
    EXPECT_LE(heard, 80u) << "about a minute";
    EXPECT_LT(secondRms.size(), 180u) << "the player comes to an end";
    for (std::size_t i = 0; i < heard; ++i) EXPECT_GT(secondRms[i], 100.0) << "second " << i;
}

TEST(Music, StaysSilentWithoutFileFontOrMidi) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::string notMidi = (dir / "qarvel_not_midi.mid").string();
    {
        QFile f(QString::fromStdString(notMidi));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF, not a MIDI file");
    }
    struct Case {
        const char* Name;
        std::string File;
        std::vector<std::string> Fonts;
    };
    const Case cases[] = {
        {"missing file", (dir / "qarvel_no_such.mid").string(), DefaultSoundFonts()},
        {"not a MIDI file", notMidi, DefaultSoundFonts()},
        {"a directory", dir.string(), DefaultSoundFonts()},
        {"no sound font", QARVEL_MUSIC_FILE, {}},
        {"a sound font that is none", QARVEL_MUSIC_FILE, {notMidi}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FluidMusic music(c.Fonts, {"file"});
        EXPECT_FALSE(music.Open(c.File));
        EXPECT_FALSE(music.IsOpen());
        EXPECT_FALSE(music.Play([] {})) << "nothing open, nothing plays";
    }
    std::filesystem::remove(notMidi);
}

// The player's cycle, on FluidSynth's file output (it plays in real time into
// a WAV file, so no device is needed): open, play, the end is told once,
// close, and open again as the music loop does.
TEST(Music, PlaysToTheEndAndOpensAgain) {
    int argc = 1;
    char name[] = "test_audio";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path()); // the file output writes into the working directory

    // Half a second of one note: header, then a track with note on and off.
    const std::string shortPiece = (dir.path() + "/short.mid").toStdString();
    {
        const unsigned char bytes[] = {'M', 'T', 'h', 'd',  0,   0,   0, 6,    0,    0,  0, 1,
                                       0,   96,  'M', 'T',  'r', 'k', 0, 0,    0,    12, 0, 0x90,
                                       60,  100, 96,  0x80, 60,  0,   0, 0xFF, 0x2F, 0};
        QFile f(QString::fromStdString(shortPiece));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }

    auto spin = [](std::chrono::milliseconds span, const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + span;
        while (!done() && std::chrono::steady_clock::now() < until) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
    FluidMusic music(DefaultSoundFonts(), {"file"});
    ASSERT_TRUE(music.Open(shortPiece));
    int ended = 0;
    ASSERT_TRUE(music.Play([&] { ++ended; }));
    EXPECT_FALSE(music.Open(shortPiece)) << "a second open fails, the music goes on";
    EXPECT_TRUE(music.IsOpen());
    spin(std::chrono::seconds(20), [&] { return ended > 0; });
    EXPECT_EQ(ended, 1);
    music.Close();
    EXPECT_FALSE(music.IsOpen());

    // Opened again from the start, then closed while playing: the end of the
    // closed piece is never told.
    ASSERT_TRUE(music.Open(shortPiece));
    ASSERT_TRUE(music.Play([&] { ++ended; }));
    music.Close();
    spin(std::chrono::milliseconds(400), [] { return false; });
    EXPECT_EQ(ended, 1);
    QDir::setCurrent(previous);
}

} // namespace
} // namespace xq::ui
