#pragma once
// Shaping the start before "开战": handicap, swapping sides, the set-up editor
// and resuming a saved game.
#include "flow/form_links.h"
#include "game/types.h"

#include <optional>
#include <string>
#include <string_view>

namespace xq {

class FormCore;
struct Position;

// Most pieces of one colour and kind the set-up editor lets stand on the board.
int SetupLimit(i16 kind);

// A position a game can start from: a king of each colour, one in each
// palace, and no more pieces of a kind than a side owns.
bool IsPlayablePosition(const Position& board);

class Arrangements {
  public:
    Arrangements(FormCore& core, GameControl& control, PeerLink& peer)
        : Core(core), Control(control), Peer(peer) {}

    // The board's right-click menu.
    void RangZiClick();
    void NewRAndBClick();
    void ChangeChessClick();
    void BaiJuClick();
    void RestoreQiJuClick();

    void StartSetup();

    // The set-up menu: one piece on the square of the last press.
    void HongCheClick() { PlacePiece(Red, Chariot); }
    void HeiCheClick() { PlacePiece(Black, Chariot); }
    void HongMaClick() { PlacePiece(Red, Horse); }
    void HeiMaClick() { PlacePiece(Black, Horse); }
    void HongPaoClick() { PlacePiece(Red, Cannon); }
    void HeiPaoClick() { PlacePiece(Black, Cannon); }
    void HongXiangClick() { PlacePiece(Red, Elephant); }
    void HeiXiangClick() { PlacePiece(Black, Elephant); }
    void HongShiClick() { PlacePiece(Red, Advisor); }
    void HeiShiClick() { PlacePiece(Black, Advisor); }
    void HongBingClick() { PlacePiece(Red, Soldier); }
    void HeiBingClick() { PlacePiece(Black, Soldier); }
    // "读入": the position of a record file into the editor.
    void BaiJuReadClick();

    // A drop in the editor that takes the bottom king into the top half: the
    // sides change and the game starts. False when the drop is no such move.
    bool KingCrossing(int from, int to);

  private:
    void PlacePiece(i16 side, i16 kind);
    // The record file the user picks, read; nothing when cancelled or unreadable.
    std::optional<std::string> PickRecord();
    void StartResumedGame(int pliesReplayed);
    // A network player with a peer: arrangements are asked of the peer.
    bool AskingPeer() const;

    FormCore& Core;
    GameControl& Control;
    PeerLink& Peer;
};

} // namespace xq
