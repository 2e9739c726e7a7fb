#pragma once
// The one way a move reaches the board: the human's drop, the computer's
// reply, the peer's move, a book's step and a replayed ply. Each is checked
// with the rules for its mover, recorded, sounded, and the turn passes on.

#include "flow/form_links.h"

namespace xq {

class FormCore;

class MovePath {
  public:
    MovePath(FormCore& core, GameControl& control, PeerLink& peer)
        : Core(core), Control(control), Peer(peer) {}

    // Plays the move when its mover may make it; false, with nothing changed,
    // when it breaks the rules. recordPosition is the record's place of a
    // book's or a replay's ply, -1 in a game.
    bool MoveMade(Mover who, int from, int to, int recordPosition = -1);

  private:
    // The colour the mover plays; a record's ply is its piece's.
    int SideOf(Mover who, int from) const;
    void PassTurn(Mover who, int from, int to);

    FormCore& Core;
    GameControl& Control;
    PeerLink& Peer;
};

} // namespace xq
