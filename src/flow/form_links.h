#pragma once
// What the window's parts ask of one another. Each part holds the links it
// uses, not the form; the form wires them to the parts that do the work.
#include "flow/play_state.h"
#include "flow/ports.h"
#include "net/messages.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace xq {

struct Ruling;
class Clocks;

// Who makes a move on the board.
enum class Mover { Human, Computer, Peer, Book, Replay };

// The game on the board: its course from one phase to the next, its moves,
// the computer opponent, and its end.
class GameControl {
  public:
    virtual ~GameControl() = default;

    // Work done outside a handler (a thinker's result, a dialog that closed, the
    // music's end) ends as an event does: the controls follow and the view is told.
    virtual void AsEvent(std::function<void()> work) = 0;

    // "新局"/"开战", as if clicked.
    virtual void NewGame() = 0;
    virtual void ResetToPreGame(bool clearBoard) = 0;
    virtual void BeginGameControls() = 0;
    virtual void StartSetup() = 0;
    virtual void EndSetup() = 0;
    // The set-up editor's check of a king dragged out of its palace; true when it refused.
    virtual bool SetupKingCrossing(int from, int to) = 0;
    virtual void ShowLocalNames(int bottomSide) = 0;

    // Every move on the board, whoever makes it; false when refused.
    virtual bool MoveMade(Mover who, BoardMove move, int recordPosition = -1) = 0;
    // Drops while a book record is studied or a game record replayed.
    virtual void BookDrop(int from, int to) = 0;
    virtual void ReplayDrop(int from, int to) = 0;

    virtual void StartComputerMove() = 0;
    virtual void PrepareEngine() = 0;
    virtual void StopEngine() = 0;
    // The engine's start-up preparation has ended: a role given on the command line starts.
    virtual void PreparationEnded() = 0;

    virtual void FinishGame(GameOutcome outcome) = 0;
    // The referee of the Asian rules ended the game.
    virtual void EndByRuling(const Ruling& ruling) = 0;
    // Asks for a file name and writes the game's record; false when nothing was written.
    virtual bool SaveRecordFile() = 0;
    // Keeps the game that just ended for "复盘" after the board is cleared.
    virtual void KeepFinishedGame() = 0;

    // A game message the network session received, for the game's rules; the
    // refuse code to send back when it was refused unasked.
    virtual std::optional<GameCode> HandleGameMessage(const GameMessage& message) = 0;
    // The peer's terms (time control, rules, clock figures) for the game's rules.
    virtual void HandleTerms(const TermsMessage& message) = 0;

    // The countdown clocks of the game on the board.
    virtual Clocks& GameClock() = 0;
};

// The peer and the watchers: the connection, and the game's messages to them.
class PeerLink {
  public:
    virtual ~PeerLink() = default;

    virtual bool StartServing(std::string& whyNot) = 0;
    virtual void StopServing() = 0;
    virtual bool Serving() const = 0;
    virtual void ConnectToHost() = 0;
    virtual void Disconnect() = 0;
    virtual void ClearReceiveBuffer() = 0;
    virtual void ClearWatcherList() = 0;

    virtual void SendToPeer(const WireMessage& message) = 0;
    virtual void SendBytesToPeer(const std::string& bytes) = 0;
    virtual void SendToWatchers(const WireMessage& message, ConnectionId skip = -1) = 0;
    virtual void PositionToWatchers() = 0;

    virtual void SendMove(BoardMove move) = 0;
    virtual void StartNetworkGame() = 0;
    virtual void SendTakeBackRequest() = 0;
    virtual void SendDrawOffer() = 0;
    virtual void SendResign() = 0;
    // Terms (key=value pairs) to the peer, which an older peer drops unread.
    virtual void SendTerms(const TermList& terms) = 0;
    // The arrangements' requests ("交换棋子", "摆局", "续盘"); each disables the
    // arrangement items until the answer comes.
    virtual void SendSwapRequest() = 0;
    virtual void SendSetupRequest() = 0;
    virtual void SendResumeRequest(std::string_view recordText) = 0;
};

} // namespace xq
