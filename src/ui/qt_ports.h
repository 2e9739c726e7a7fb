#pragma once
// The form's outside world, made of Qt pieces.
#include "flow/ports.h"

#include <QFont>

class QWidget;

namespace xq::ui {

class QtDialogs : public Dialogs {
  public:
    QtDialogs(QWidget* owner, bool big5) : Owner(owner), Big5(big5) {}
    void Message(const std::string& text) override;
    bool Question(const std::string& text) override;
    bool Confirm(const ConfirmRequest& request) override;
    std::optional<ModeAnswer> ChooseMode(const ModeRequest& request) override;
    std::optional<std::string> SaveFileName() override;
    std::optional<std::string> OpenFileName() override;
    std::optional<std::string> InputText(const InputRequest& request) override;
    void Notice(const NoticeRequest& request) override;
    std::optional<SettingsChoice> EditSettings(const SettingsChoice& current,
                                               std::function<void(std::int32_t)> preview) override;

    // The next mode dialog and host address box answer at once with these, as
    // when the role was given on the command line.
    void Preset(ModeAnswer mode, std::optional<std::string> address);

  private:
    QWidget* Owner;
    bool Big5;
    std::optional<ModeAnswer> PresetMode;
    std::optional<std::string> PresetAddress;
};

class QtMeasure : public TextMeasure {
  public:
    explicit QtMeasure(bool big5);
    int Width(std::string_view bytes) const override;

  private:
    QFont Font;
    bool Big5;
};

// Sound effects are asked for here; playing them comes with the sounds.
class SilentSound : public Sound {
  public:
    void Play(std::string_view) override {}
};

} // namespace xq::ui
