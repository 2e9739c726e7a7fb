#pragma once
// The sound effects, built into the program as Qt resources
// (":/sounds/<name>.wav") and played through Qt Multimedia.
#include "flow/ports.h"

#include <QObject>

#include <array>

class QSoundEffect;

namespace xq::ui {

class EffectPlayer : public QObject, public Sound {
  public:
    explicit EffectPlayer(QObject* parent = nullptr);
    // Starts the effect and returns at once; an effect still playing is cut
    // off. Nothing plays where there is no audio output.
    void Play(SoundEffect effect) override;

  private:
    std::array<QSoundEffect*, AllSoundEffects.size()> Effects{};
    QSoundEffect* Playing = nullptr;
};

} // namespace xq::ui
