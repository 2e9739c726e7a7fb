#pragma once
// The window's own life and settings: start-up and closing, the close button,
// the settings dialog, move sounds and the background music.
namespace xq {

class FormCore;
class TChessForm;

class ShellControls {
  public:
    ShellControls(FormCore& core, TChessForm& form) : Core(core), Form(form) {}

    void FormCreate();
    void FormClose();
    void CloseImageClick();
    void SetLabelClick();
    void ToggleMoveSound();
    void StartMusic();
    void StopMusic();
    void MusicEnded();

  private:
    FormCore& Core;
    TChessForm& Form;
    bool MusicOpen = false;
};

} // namespace xq
