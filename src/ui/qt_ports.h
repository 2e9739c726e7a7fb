#pragma once
// The form's outside world, made of Qt pieces.
#include "flow/ports.h"

#include <QFont>

#include <memory>

class QWidget;

namespace xq::ui {

class TChessSetForm;

class QtDialogs : public Dialogs {
  public:
    // Builds the settings dialog, which lives as long as the window.
    QtDialogs(QWidget* owner, bool big5);
    ~QtDialogs() override;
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

    void PopUpBookMenu() override;
    // How the window pops its book menu up.
    void SetBookMenu(std::function<void()> popUp) { BookMenu = std::move(popUp); }

    TChessSetForm& SettingsDialog() { return *SetForm; }

  private:
    QWidget* Owner;
    bool Big5;
    std::unique_ptr<TChessSetForm> SetForm;
    std::function<void()> BookMenu;
};

// Record files on the disk: read without waiting on what is not a regular file,
// written through a temporary file renamed into place.
class RecordFiles : public Files {
  public:
    std::optional<std::string> Read(const std::string& path, std::size_t maxBytes,
                                    std::string& whyNot) override;
    bool Write(const std::string& path, std::string_view bytes, std::string& whyNot) override;
};

class SystemClipboard : public Clipboard {
  public:
    void SetText(const std::string& utf8) override;
    std::string Text() const override;
};

class QtMeasure : public TextMeasure {
  public:
    explicit QtMeasure(bool big5);
    int Width(std::string_view bytes) const override;
    std::string Shown(std::string_view bytes) const override;

  private:
    QFont Font;
    bool Big5;
};

} // namespace xq::ui
