#pragma once
// The game clocks, the request cooldowns and the move counters.
#include "flow/controls.h"
#include "flow/time_control.h"
#include "net/messages.h"

#include <string>

namespace xq {

class FormCore;
class GameControl;
class PeerLink;

// "h:   mm:   ss"
std::string ClockText(int seconds);
// A countdown clock's face, ASCII: "mm:ss" of the main time, in byo-yomi the
// period's seconds and the periods left, "30 (3)". Seconds are rounded up, so
// a clock shows 00:00 only when its time has run out.
std::string CountdownText(const ClockReading& reading, const TimeControl& control);
// Red when time runs short: under 30 s, or under a tenth of the base time.
bool CountdownShort(const ClockReading& reading, const TimeControl& control);

// Moves made by Red and by Black after n plies.
inline int RedMoves(int plies) {
    return plies / 2 + plies % 2;
}
inline int BlackMoves(int plies) {
    return plies / 2;
}

// A network request's label comes back this many once-a-second steps after
// the request, counting from 1.
inline constexpr int CooldownEnd = 500;

// A peer's time that differs from ours by more than this is taken as the
// mover's own, which counts.
inline constexpr long long ClockToleranceMs = 2000;

class Clocks {
  public:
    // The time control chosen last comes from the settings.
    Clocks(FormCore& core, GameControl& control, PeerLink& peer);
    // The once-a-second work of the main timer: cooldowns, the counting clock
    // of the side to move, and the blinking icon in network play.
    void OnSecond();
    // After every event: a game under a time control starts its countdown,
    // each new move is charged to its mover, a take-back gives the time back
    // as it was, the last ten seconds of byo-yomi beep, and a fallen flag is
    // ruled on (or, in network play, claimed from the peer).
    void Follow();
    // The two clock labels' captions and colours.
    void ShowClocks(FormControls& view) const;
    // The time of the side to move as the mover's clock left it, to send
    // with a move; nothing without a countdown.
    std::optional<SideTime> TimeAfterMove(int side) const;
    // A side's time as its clock shows it now; nothing without a running countdown.
    std::optional<SideTime> TimeNow(int side) const;
    // The peer moved and says its clock shows `time`; true when its figure
    // replaced this side's.
    bool PeerTime(const SideTime& time);
    // The peer claims this side's flag fell; false when this side's own clock
    // says it has not (its time then goes to the peer).
    bool FlagClaimed();
    // The peer confirmed this side's claim that its flag fell.
    void ClaimConfirmed();
    // The peer's time after a refused claim: its own clock counts.
    void ClaimRefused(const SideTime& time);
    long long Now() const;
    // The host's terms for its watchers: the control and both clocks as they stand now.
    TermList ClockTerms() const;
    // A watcher: the clocks a position brought, `toMove`'s running; none stops them.
    void WatchedClocks(const TermList& terms, int toMove);
    // The computer's budget for the move it starts now; 0 without a countdown.
    int ComputerBudgetMs(int normalMs) const;
    // The time control of the next games, kept in the settings.
    void Choose(const TimeControl& control);
    // The one chosen last, as the settings keep it.
    TimeControl Remembered() const;

  private:
    // Whose clock runs: the colour whose turn it is.
    int SideToMove() const;
    // A game under a control that runs now.
    bool CountdownRunning() const;
    void Beep();
    // Ends a game at one machine or against the computer.
    void FlagFell(int side);
    // A new game's clocks, from its control.
    void StartRound(long long now);
    void BeepInByoYomi(int side, const ClockReading& r);
    // Ends a network game whose flag fell on `side`: a loss (or a draw) in
    // this window and the tally.
    void EndOnFlag(int side);

    FormCore& Core;
    GameControl& Control;
    PeerLink& Peer;
    int IconCount = 0;
    // The game whose countdown runs (PlayState::Round), and the board's plies at its start.
    int LiveRound = -1;
    int BasePly = 0;
    int LastBeep = -1;
    bool Claimed = false;
};

} // namespace xq
