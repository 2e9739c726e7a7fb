#pragma once
// The window's own life and settings: start-up and closing, the close button,
// the settings dialog, move sounds and the background music.
#include "flow/form_links.h"

namespace xq {

class FormCore;

class ShellControls {
  public:
    ShellControls(FormCore& core, GameControl& control, PeerLink& peer)
        : Core(core), Control(control), Peer(peer) {}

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
    GameControl& Control;
    PeerLink& Peer;
    bool MusicOpen = false;
};

} // namespace xq
