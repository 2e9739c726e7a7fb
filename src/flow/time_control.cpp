/*
 * Turns a time control into text and back, keeps the two sides' clocks, budgets the computer's
 * thinking time and rules on a fallen flag. The parsers cut tokens off the front of a string view
 * and then demand that nothing is left over. The clock code stores only the times at the start of
 * a turn plus the moment it began; Charge works out everything else from the elapsed time, for
 * readings and for moves alike. Reset must come first with a valid control, then Run, then one
 * Moved per move, which also keeps the snapshots that TakeBack restores.
 */
#include "flow/time_control.h"

#include "game/game.h"

#include <algorithm>
#include <charconv>

namespace xq {

namespace {

// A whole number of up to seven digits at the front of `text`, which it leaves after it.
std::optional<int> TakeNumber(std::string_view& text) {
    // Stopping at seven digits keeps the value inside an int, so the from_chars result needs no
    // check. An eighth digit stays in `text` and makes the caller's next check fail. Signs and
    // spaces are not digits, so they give nullopt with `text` untouched.
    std::size_t n = 0;
    while (n < text.size() && n < 7 && text[n] >= '0' && text[n] <= '9') ++n;
    if (n == 0) return std::nullopt;
    int value = 0;
    std::from_chars(text.data(), text.data() + n, value);
    text.remove_prefix(n);
    return value;
}

// A mismatch consumes nothing, which lets a caller try one separator and then another.
bool TakeChar(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

} // namespace

// Fields that the kind does not use must be zero, so a valid control survives the trip through its
// term and still compares equal.
bool IsValid(const TimeControl& c) {
    switch (c.Kind) {
    case TimeKind::None:
        return c.BaseSeconds == 0 && c.IncrementSeconds == 0 && c.PeriodSeconds == 0 &&
               c.Periods == 0;
    case TimeKind::Increment:
        // Increment needs at least a second of base, because Charge flags a side with no main time
        // at once. Byo-yomi may start from zero, straight in its first period.
        return c.BaseSeconds >= 1 && c.BaseSeconds <= MaxBaseSeconds && c.IncrementSeconds >= 0 &&
               c.IncrementSeconds <= MaxIncrementSeconds && c.PeriodSeconds == 0 && c.Periods == 0;
    case TimeKind::ByoYomi:
        return c.BaseSeconds >= 0 && c.BaseSeconds <= MaxBaseSeconds && c.IncrementSeconds == 0 &&
               c.PeriodSeconds >= 1 && c.PeriodSeconds <= MaxPeriodSeconds && c.Periods >= 1 &&
               c.Periods <= MaxPeriods;
    }
    return false;
}

std::string TimeControlTerm(const TimeControl& c) {
    switch (c.Kind) {
    case TimeKind::Increment:
        return std::to_string(c.BaseSeconds) + "+" + std::to_string(c.IncrementSeconds);
    case TimeKind::ByoYomi:
        return std::to_string(c.BaseSeconds) + "/" + std::to_string(c.PeriodSeconds) + "x" +
               std::to_string(c.Periods);
    case TimeKind::None:
        break;
    }
    return "none";
}

// For "1200/30x3" this takes 1200, fails on '+', takes '/', then 30, 'x' and 3.
std::optional<TimeControl> ParseTimeControlTerm(std::string_view term) {
    if (term == "none") return TimeControl{};
    TimeControl c;
    const auto base = TakeNumber(term);
    if (!base) return std::nullopt;
    c.BaseSeconds = *base;
    if (TakeChar(term, '+')) {
        const auto increment = TakeNumber(term);
        if (!increment) return std::nullopt;
        c.Kind = TimeKind::Increment;
        c.IncrementSeconds = *increment;
    } else if (TakeChar(term, '/')) {
        const auto period = TakeNumber(term);
        if (!period || !TakeChar(term, 'x')) return std::nullopt;
        const auto periods = TakeNumber(term);
        if (!periods) return std::nullopt;
        c.Kind = TimeKind::ByoYomi;
        c.PeriodSeconds = *period;
        c.Periods = *periods;
    } else {
        return std::nullopt;
    }
    // Catches trailing text such as "600+5x" as well as well-formed numbers out of range, such as
    // "600+601".
    if (!term.empty() || !IsValid(c)) return std::nullopt;
    return c;
}

std::string TimeControlWords(const TimeControl& c) {
    // Minutes when the base is whole minutes, else seconds.
    auto base = [](int seconds) {
        return seconds % 60 == 0 ? std::to_string(seconds / 60) + "分"
                                 : std::to_string(seconds) + "秒";
    };
    switch (c.Kind) {
    case TimeKind::Increment:
        return base(c.BaseSeconds) + " + " + std::to_string(c.IncrementSeconds) + "秒";
    case TimeKind::ByoYomi: {
        // A zero base is left out here, since zero divides by 60 and would be shown as zero
        // minutes.
        std::string words = c.BaseSeconds > 0 ? base(c.BaseSeconds) + "后读秒" : "读秒";
        words += std::to_string(c.PeriodSeconds) + "秒";
        if (c.Periods > 1) words += " (" + std::to_string(c.Periods) + "次)";
        return words;
    }
    case TimeKind::None:
        break;
    }
    return "不限时";
}

std::string RecordNote(const TimeControl& control) {
    if (!control.On()) return {};
    std::string term = TimeControlTerm(control);
    // ParseTimeControlTerm accepts just the small 'x', so a term read back from a record has to be
    // lowered first.
    for (char& c : term)
        if (c == 'x') c = 'X';
    return ";TC=" + term;
}

std::string SideTimeTerm(const SideTime& t) {
    return std::to_string(t.MainMs) + "," + std::to_string(t.PeriodsLeft);
}

std::optional<SideTime> ParseSideTimeTerm(std::string_view term) {
    // At most seven digits a number: no reading can overflow.
    const auto main = TakeNumber(term);
    if (!main || !TakeChar(term, ',')) return std::nullopt;
    const auto periods = TakeNumber(term);
    if (!periods || !term.empty()) return std::nullopt;
    return SideTime{*main, *periods};
}

void GameClocks::Reset(const TimeControl& control) {
    Ctl = control;
    const SideTime full{static_cast<long long>(control.BaseSeconds) * 1000,
                        control.Kind == TimeKind::ByoYomi ? control.Periods : 0};
    Times = {full, full};
    Running = -1;
    Since = 0;
    Before.clear();
}

// Whoever was running is not charged here: call Stop or Moved first, or the time since Since is
// lost.
void GameClocks::Run(int side, long long nowMs) {
    Running = Index(side);
    Since = nowMs;
}

// Changes no state. With 10 s of main time, three 30 s periods and 75 s used, 65 s fall into
// byo-yomi: two periods are spent, one is left and it has 25 s to go. At 100 s used all three are
// spent and the flag falls.
ClockReading GameClocks::Charge(SideTime start, long long usedMs) const {
    ClockReading r;
    // A nowMs earlier than Since charges nothing instead of adding time.
    usedMs = std::max(0LL, usedMs);
    r.PeriodsLeft = start.PeriodsLeft;
    if (Ctl.Kind == TimeKind::None) return r;
    // Strictly less: using the main time to the last millisecond flags an Increment side, but puts
    // a byo-yomi side at the start of a whole period.
    if (usedMs < start.MainMs) {
        r.MainMs = start.MainMs - usedMs;
        r.InByoYomi = false;
        return r;
    }
    r.MainMs = 0;
    if (Ctl.Kind != TimeKind::ByoYomi || start.PeriodsLeft <= 0) {
        r.Flagged = true;
        return r;
    }
    // Each period used up in full is gone; the running one is renewed by a move.
    const long long period = static_cast<long long>(Ctl.PeriodSeconds) * 1000;
    const long long over = usedMs - start.MainMs;
    // PeriodSeconds is the divisor, so the control must have at least one second per period, as
    // IsValid demands.
    const long long spent = over / period;
    r.InByoYomi = true;
    if (spent >= start.PeriodsLeft) {
        r.PeriodsLeft = 0;
        r.Flagged = true;
        return r;
    }
    r.PeriodsLeft = start.PeriodsLeft - static_cast<int>(spent);
    r.PeriodMs = period - over % period;
    return r;
}

ClockReading GameClocks::Read(int side, long long nowMs) const {
    const int i = Index(side);
    ClockReading r = Charge(Times[i], i == Running ? nowMs - Since : 0);
    // Main time that ran out to exactly nothing by a move is byo-yomi already.
    if (Ctl.Kind == TimeKind::ByoYomi && r.MainMs == 0 && !r.Flagged && !r.InByoYomi) {
        r.InByoYomi = true;
        r.PeriodMs = static_cast<long long>(Ctl.PeriodSeconds) * 1000;
    }
    return r;
}

// Adds no snapshot, so Plies stays as it was; a second call does nothing.
void GameClocks::Stop(long long nowMs) {
    if (Running < 0) return;
    const ClockReading r = Charge(Times[Running], nowMs - Since);
    Times[Running] = {r.MainMs, r.PeriodsLeft};
    Running = -1;
}

void GameClocks::Moved(long long nowMs) {
    // Saved before the running check, so a move counts in Plies even while no clock runs.
    Before.push_back(Times);
    if (Running < 0) return;
    const ClockReading r = Charge(Times[Running], nowMs - Since);
    // PeriodMs is dropped here, and that is what renews the period: the side's next turn starts it
    // whole.
    SideTime after{r.MainMs, r.PeriodsLeft};
    // A flagged side gets no increment, which would otherwise put time back on a clock that has
    // run out.
    if (Ctl.Kind == TimeKind::Increment && !r.Flagged)
        after.MainMs += static_cast<long long>(Ctl.IncrementSeconds) * 1000;
    Times[Running] = after;
    Run(1 - Running, nowMs);
}

void GameClocks::TakeBack(int plies, int side, long long nowMs) {
    plies = std::clamp(plies, 0, Plies());
    if (plies == 0) return;
    // Before[k] holds the times ahead of move k + 1. With five moves and two taken back, Before[3]
    // is restored and three entries stay. The copy must precede the resize, which destroys that
    // entry.
    Times = Before[Before.size() - static_cast<std::size_t>(plies)];
    Before.resize(Before.size() - static_cast<std::size_t>(plies));
    Run(side, nowMs);
}

bool GameClocks::Possible(const SideTime& t, int moves) const {
    if (!Ctl.On() || t.MainMs < 0 || t.PeriodsLeft < 0) return false;
    const long long base = static_cast<long long>(Ctl.BaseSeconds) * 1000;
    // An upper bound that ignores thinking time: under 600+5, three moves allow at most 615000 ms.
    if (Ctl.Kind == TimeKind::Increment)
        return t.PeriodsLeft == 0 &&
               t.MainMs <= base + static_cast<long long>(Ctl.IncrementSeconds) * 1000 * moves;
    return t.MainMs <= base && t.PeriodsLeft <= Ctl.Periods && t.PeriodsLeft >= 1;
}

int PlanMoveTime(const TimeControl& control, const ClockReading& left, int normalMs) {
    if (!control.On()) return 0;
    // Moves still to come are guessed at thirty: the share shrinks as the clock runs down.
    constexpr long long MovesAhead = 30;
    constexpr long long Floor = 50;
    long long share = 0;
    long long safe = 0; // the most it can use and still move in time
    if (control.Kind == TimeKind::Increment) {
        const long long increment = static_cast<long long>(control.IncrementSeconds) * 1000;
        // On a full 600+5 clock the share is 20000 + 3750 = 23750 ms.
        share = left.MainMs / MovesAhead + increment * 3 / 4;
        safe = left.MainMs - ThinkLagMs - left.MainMs / 10;
    } else {
        const long long period = static_cast<long long>(control.PeriodSeconds) * 1000;
        if (left.InByoYomi) {
            // A period used up costs one; the last costs the game: stay inside it.
            share = left.PeriodMs * 3 / 4;
            // In a fresh 30 s period the share of 22500 ms is below this 26500. Under about 3.3 s
            // the fixed lag weighs more and this becomes the limit: with 1000 ms left it is 400
            // against 750.
            safe = left.PeriodMs - ThinkLagMs - left.PeriodMs / 10;
        } else {
            share = left.MainMs / MovesAhead + period / 2;
            // A move that runs on from the main time into the period is still in time.
            safe = left.MainMs + period - ThinkLagMs - period / 10;
        }
    }
    const long long budget = std::min({share, safe, static_cast<long long>(normalMs)});
    // The floor comes last, so a nearly empty clock, where `safe` turns negative, still yields 50
    // ms. Otherwise the budget is at most normalMs and fits an int.
    return static_cast<int>(std::max(Floor, budget));
}

// flaggedSide must be 0 or 1 for the subtraction to give the other side. One chariot, horse,
// cannon or soldier of the opponent settles it as a loss, wherever it stands.
FlagRuling RuleOnFlag(const Game& g, int flaggedSide) {
    const int opponent = 1 - flaggedSide;
    for (int s = 0; s < SquareCount; ++s) {
        if (g.BoardColor[s] != opponent) continue;
        const int kind = g.BoardKind[s];
        if (kind == Chariot || kind == Horse || kind == Cannon || kind == Soldier)
            return FlagRuling::Loss;
    }
    return FlagRuling::Draw;
}

} // namespace xq
