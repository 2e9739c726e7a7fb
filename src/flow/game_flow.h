#pragma once
// The way into a game: the mode dialog, the pre-game and in-game control
// states, and "开战".
#include "flow/form_links.h"
#include "flow/ports.h"

#include <optional>
#include <string>

namespace xq {

class FormCore;

class GameFlow {
  public:
    GameFlow(FormCore& core, GameControl& control, PeerLink& peer)
        : Core(core), Control(control), Peer(peer) {}

    void NewLabelClick();
    // A network role taken as if chosen in the mode dialog (the command line's
    // roles), with the host's address when it is known; at once, or when the
    // start-up preparation has ended.
    void OpenInRole(const ModeAnswer& mode, std::optional<std::string> address);
    void PreparationEnded();
    void ResetToPreGame(bool clearBoard);
    void BeginGameControls();
    void EndSetup();
    // The name labels of a game at one machine, coloured and captioned by the
    // colour at the bottom.
    void ShowLocalNames(int bottomSide);

  private:
    void ChooseWayOfPlay();
    ModeRequest Offered() const;
    void TakeWayOfPlay(const ModeAnswer& answer, const ModeRequest& offered,
                       std::optional<std::string> address);
    void ChooseLevel(int level, const ModeRequest& offered);
    std::string ComputerCaption() const;
    void StartLocalGame();
    // False when the role could not be taken (port taken, address box cancelled).
    bool ChooseNetworkRole(const ModeAnswer& answer, std::optional<std::string> address);
    // The host opens its port; a challenger or watcher connects to the address
    // given, or asked for.
    bool Serve(const ModeAnswer& answer);
    bool Join(const ModeAnswer& answer, std::optional<std::string> address);
    void WaitForPeer();
    void AfterWaiting(bool byUser);
    // The board once a way of play is set up, before "开战".
    void EnterPreGame();

    FormCore& Core;
    GameControl& Control;
    PeerLink& Peer;
    struct Role {
        ModeAnswer Mode;
        std::optional<std::string> Address;
    };
    std::optional<Role> WaitingRole;
};

} // namespace xq
