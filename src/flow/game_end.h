#pragma once
// Take-back, draw, resignation, leaving, and the end of every game.
#include "flow/form_links.h"
#include "flow/play_state.h"

#include <string>

namespace xq {

struct Ruling;

class FormCore;

class GameEnd {
  public:
    GameEnd(FormCore& core, GameControl& control, PeerLink& peer)
        : Core(core), Control(control), Peer(peer) {}

    void RepentLabelClick();
    void DrawLabelClick();
    void FailLabelClick();
    void EndLabelClick();
    // Announces the outcome, offers to save the game and sets the board up
    // for the next one.
    void FinishGame(GameOutcome outcome);
    // A game the Asian rules' referee has ended: the ruling in words, then the
    // usual end (save the record, the board for the next game).
    void EndByRuling(const Ruling& ruling);

  private:
    // "红方长将，判负。", "黑方长捉红车，判负。", "双方不变作和。", ...
    std::string RulingWords(const Ruling& ruling) const;
    // Whether the computer is not thinking, in a game against it.
    bool ComputerIdle() const;
    // With "计算机判断和棋" on: whether the computer takes the offered draw.
    bool ComputerAcceptsDraw() const;

    FormCore& Core;
    GameControl& Control;
    PeerLink& Peer;
};

} // namespace xq
