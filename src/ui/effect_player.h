#pragma once
// The four sound effects, built into the program as Qt resources and played
// through Qt Multimedia.
#include "flow/ports.h"

#include <QObject>

#include <array>

class QSoundEffect;

namespace xq::ui {

// The effect names and their resource files, ":/sounds/<name>.wav".
inline constexpr std::array<std::string_view, 5> EffectNames = {
    "chess_move", "chess_eat", "JiangJun", "chess_end", "clock_beep"};

class EffectPlayer : public QObject, public Sound {
  public:
    explicit EffectPlayer(QObject* parent = nullptr);
    // Starts the effect and returns at once; an effect still playing is cut
    // off. Unknown names, and every name where there is no audio output,
    // play nothing.
    void Play(std::string_view effect) override;

  private:
    std::array<QSoundEffect*, EffectNames.size()> Effects{};
    QSoundEffect* Playing = nullptr;
};

} // namespace xq::ui
