#include "effect_player.h"

#include "text/ascii.h"

#include <QSoundEffect>
#include <QUrl>

namespace xq::ui {

EffectPlayer::EffectPlayer(QObject* parent) : QObject(parent) {
    for (std::size_t i = 0; i < EffectNames.size(); ++i) {
        // Loaded once here, so that a move does not wait for its sound.
        Effects[i] = new QSoundEffect(this);
        Effects[i]->setSource(
            QUrl(QStringLiteral("qrc:/sounds/%1.wav")
                     .arg(QLatin1String(EffectNames[i].data(),
                                        static_cast<qsizetype>(EffectNames[i].size())))));
    }
}

void EffectPlayer::Play(std::string_view effect) {
    for (std::size_t i = 0; i < EffectNames.size(); ++i) {
        // Names are matched as the resources were: without regard to case.
        if (!SameIgnoringCase(effect, EffectNames[i])) continue;
        if (Playing != nullptr) Playing->stop();
        Playing = Effects[i];
        Playing->play();
        return;
    }
}

} // namespace xq::ui
