#pragma once
// Time controls and the two clocks of a game played under one. Times are
// milliseconds of a monotonic clock that the caller reads and hands in; nothing
// here reads a clock, so tests drive it with any times they like.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xq {

class Game;

enum class TimeKind { None, Increment, ByoYomi };

struct TimeControl {
    TimeKind Kind = TimeKind::None;
    int BaseSeconds = 0;      // each side's main time
    int IncrementSeconds = 0; // Increment: added after each move
    int PeriodSeconds = 0;    // ByoYomi: the time of one period
    int Periods = 0;          // ByoYomi: how many periods
    bool On() const { return Kind != TimeKind::None; }
    friend bool operator==(const TimeControl&, const TimeControl&) = default;
};

// What a control may hold; anything beyond comes from a broken file or a stranger.
inline constexpr int MaxBaseSeconds = 10 * 3600;
inline constexpr int MaxIncrementSeconds = 600;
inline constexpr int MaxPeriodSeconds = 600;
inline constexpr int MaxPeriods = 10;
bool IsValid(const TimeControl& control);

// The control as one short ASCII term for the settings file and the wire:
// "none", "600+5" (base + increment), "1200/30x3" (base, then 3 periods of 30 s).
std::string TimeControlTerm(const TimeControl& control);
// Nothing for a term that is not one of those or names an invalid control.
std::optional<TimeControl> ParseTimeControlTerm(std::string_view term);
// The control in words, UTF-8: "不限时", "10分 + 5秒", "20分后读秒30秒 (3次)".
std::string TimeControlWords(const TimeControl& control);

// One side's time between its moves.
struct SideTime {
    long long MainMs = 0; // main time left
    int PeriodsLeft = 0;  // byo-yomi periods left, the running one included
    friend bool operator==(const SideTime&, const SideTime&) = default;
};

// "83000,2": main milliseconds and periods left, as a move carries them.
std::string SideTimeTerm(const SideTime& time);
// Nothing for anything else; the numbers are not checked against a control.
std::optional<SideTime> ParseSideTimeTerm(std::string_view term);

// The control as a record's note after "END.", in the record's bytes:
// ";TC=600+5", ";TC=1200/30X3"; empty without a control.
std::string RecordNote(const TimeControl& control);

// A side's clock at one moment.
struct ClockReading {
    long long MainMs = 0;
    int PeriodsLeft = 0;
    bool InByoYomi = false;
    long long PeriodMs = 0; // time left in the running period, in byo-yomi
    bool Flagged = false;
    // What the clock face shows: the period's time in byo-yomi, else the main time.
    long long ShownMs() const { return InByoYomi ? PeriodMs : MainMs; }
};

// The clocks of Black (0) and Red (1) in a game under a control. One side's
// clock runs at a time; each move charges the mover and starts the other.
class GameClocks {
  public:
    // Both sides full, nothing running, no moves remembered.
    void Reset(const TimeControl& control);
    const TimeControl& Control() const { return Ctl; }
    bool On() const { return Ctl.On(); }

    // `side`'s clock runs from nowMs.
    void Run(int side, long long nowMs);
    // Charges the running side and stops.
    void Stop(long long nowMs);
    int Runner() const { return Running; }

    // The running side moved at nowMs: its time is charged, the increment
    // added or the byo-yomi period renewed, the times before the move are
    // remembered for a take-back, and the other side's clock runs.
    void Moved(long long nowMs);
    // Moves charged since Reset, less those taken back.
    int Plies() const { return static_cast<int>(Before.size()); }
    // Takes the last `plies` moves back: the clocks as they were before the
    // earliest of them, with `side` running from nowMs.
    void TakeBack(int plies, int side, long long nowMs);

    ClockReading Read(int side, long long nowMs) const;
    bool Flagged(int side, long long nowMs) const { return Read(side, nowMs).Flagged; }
    // The time of a side that is not running, as its last move left it.
    SideTime TimeOf(int side) const { return Times[Index(side)]; }
    // Sets a side's time (a peer's own figure after its move).
    void SetTime(int side, SideTime time) { Times[Index(side)] = time; }
    // Whether a side's reported time can be real under this control after
    // `moves` moves of that side.
    bool Possible(const SideTime& time, int moves) const;

  private:
    static int Index(int side) { return side == 0 ? 0 : 1; }
    // The time left after using `usedMs` from `start`; Flagged when it ran out.
    ClockReading Charge(SideTime start, long long usedMs) const;

    TimeControl Ctl;
    std::array<SideTime, 2> Times{};
    int Running = -1;
    long long Since = 0;
    std::vector<std::array<SideTime, 2>> Before;
};

// What a move's think may cost beyond its budget: the window's 100 ms ticks,
// the result's way back to the window, an outside engine's pipes.
inline constexpr long long ThinkLagMs = 500;
// The longest the computer may think over its next move, with `left` on its
// clock now: a share of the main time and most of the increment, or most of a
// byo-yomi period, never more than `normalMs` (its level's own time a move)
// and always leaving ThinkLagMs and a tenth to spare. 0 without a control.
int PlanMoveTime(const TimeControl& control, const ClockReading& left, int normalMs);

// A side whose flag fell loses, unless its opponent has nothing left that can
// mate (only king, advisors and elephants): then the game is drawn.
enum class FlagRuling { Loss, Draw };
FlagRuling RuleOnFlag(const Game& game, int flaggedSide);

} // namespace xq
