#include "effect_player.h"

#include <QSoundEffect>
#include <QUrl>

namespace xq::ui {

EffectPlayer::EffectPlayer(QObject* parent) : QObject(parent) {
    for (std::size_t i = 0; i < AllSoundEffects.size(); ++i) {
        // Loaded once here, so that a move does not wait for its sound.
        const std::string_view name = EffectName(AllSoundEffects[i]);
        Effects[i] = new QSoundEffect(this);
        Effects[i]->setSource(
            QUrl(QStringLiteral("qrc:/sounds/%1.wav")
                     .arg(QLatin1String(name.data(), static_cast<qsizetype>(name.size())))));
    }
}

void EffectPlayer::Play(SoundEffect effect) {
    if (Playing != nullptr) Playing->stop();
    Playing = Effects[static_cast<std::size_t>(effect)];
    Playing->play();
}

} // namespace xq::ui
