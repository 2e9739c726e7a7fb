/*
 * Drives the countdown of a game from board and turn changes, and settles what happens when a flag
 * falls. Follow is the centre: it starts a round's clocks once, charges new plies, returns
 * taken-back ones, and ends a local game on a fallen flag or sends the peer a claim. The clocks
 * live in the shared play state, and LiveRound ties them to a round, so the queries and peer
 * answers guarded by CountdownRunning give nothing until Follow has started the current one.
 * Claimed carries an open claim from Follow to ClaimConfirmed or ClaimRefused. OnSecond separately
 * advances the plain counting clocks shown when no countdown is on.
 */
#include "flow/clocks.h"

#include "flow/form_core.h"
#include "flow/form_links.h"
#include "flow/texts.h"

namespace xq {

namespace {

std::string Two(long long v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

// 1 ms and 1000 ms both give 1, 1001 ms gives 2; zero and negative times give 0.
long long SecondsUp(long long ms) {
    return ms <= 0 ? 0 : (ms + 999) / 1000;
}

} // namespace

std::string ClockText(int seconds) {
    auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    // 3725 seconds become "1:   02:   05"; the hours are neither padded nor wrapped.
    return std::to_string(seconds / 3600) + ":   " + two(seconds / 60 % 60) + ":   " +
           two(seconds % 60);
}

std::string CountdownText(const ClockReading& r, const TimeControl& control) {
    if (r.InByoYomi) {
        const long long seconds = r.Flagged ? 0 : SecondsUp(r.PeriodMs);
        std::string text = Two(seconds);
        if (control.Periods > 1) text += " (" + std::to_string(r.PeriodsLeft) + ")";
        return text;
    }
    const long long seconds = SecondsUp(r.MainMs);
    // Minutes are not carried into hours: 5400000 ms show as "90:00".
    return Two(seconds / 60) + ":" + Two(seconds % 60);
}

bool CountdownShort(const ClockReading& r, const TimeControl& control) {
    const long long shown = r.ShownMs();
    if (r.Flagged || shown < 30000) return true;
    // Multiplying instead of dividing keeps the tenth exact: with a base of 600 s the label turns
    // short below 60000 ms. For a base of 300 s or less the 30 s limit above has already decided.
    // In byo-yomi only that limit counts.
    return !r.InByoYomi && r.MainMs * 10 < static_cast<long long>(control.BaseSeconds) * 1000;
}

long long Clocks::Now() const {
    return Core.Ports.Time->NowMs();
}

Clocks::Clocks(FormCore& core, GameControl& control, PeerLink& peer)
    : Core(core), Control(control), Peer(peer) {
    // The settings must already hold the remembered control here, because this is read once and a
    // later load would not reach the play state.
    Core.State.Control = Remembered();
}

void Clocks::Choose(const TimeControl& control) {
    // An invalid control becomes the default one in both the state and the settings, so the two
    // agree. A countdown already running keeps its own control; StartRound takes up the new one.
    const TimeControl chosen = IsValid(control) ? control : TimeControl{};
    Core.State.Control = chosen;
    Core.Setting.ClockControl = TimeControlTerm(chosen);
}

TimeControl Clocks::Remembered() const {
    return ParseTimeControlTerm(Core.Setting.ClockControl).value_or(TimeControl{});
}

int Clocks::SideToMove() const {
    const PlayState& s = Core.State;
    // At one machine MyColor follows the turn; otherwise it is this side's colour.
    if (s.Mode == PlayMode::SameMachine) return s.MyColor;
    return s.MyTurn ? s.MyColor : 1 - s.MyColor;
}

bool Clocks::CountdownRunning() const {
    const PlayState& s = Core.State;
    // Until Follow has seen a new round, Countdown may still hold the previous game's clocks;
    // comparing the rounds keeps them from being read as this game's.
    return s.GameOn() && (s.Local() || (s.Mode == PlayMode::Network && s.StartAgreed)) &&
           LiveRound == s.Round && s.Countdown.On();
}

void Clocks::OnSecond() {
    PlayState& s = Core.State;
    // Clocks and cooldowns run while a game runs; with a peer, once both have started.
    if (!s.GameOn() || (!s.StartAgreed && !s.Local())) return;
    auto cool = [](int& cooldown) {
        // Zero means no cooldown and is left alone. A counter at 1 reaches CooldownEnd after 499
        // steps and drops to 0, the value ControlsFor needs before it offers the request again.
        if (cooldown != 0 && ++cooldown >= CooldownEnd) cooldown = 0;
    };
    cool(s.DrawCooldown);
    cool(s.TakeBackCooldown);
    if (s.Mode == PlayMode::SameMachine) return;
    if (s.MyTurn)
        ++s.MyClock;
    else
        ++s.OpponentClock;
    if (s.Mode != PlayMode::Network) return;
    // The icon alternates between frames 0 and 1 on this side's turn and rests on 0 otherwise. The
    // count wraps at an even number, so frame 1 at 99 is followed by frame 0 without a stutter.
    Core.Ports.Tray->SetWindowIconFrame(s.MyTurn ? IconCount % 2 : 0);
    if (s.MyTurn) ++IconCount;
    if (IconCount >= 100) IconCount = 0;
}

void Clocks::Follow() {
    PlayState& s = Core.State;
    const Game& g = *Core.Position;
    GameClocks& c = s.Countdown;
    // A watcher's clocks follow the host's positions.
    if (s.Watching()) return;
    const bool playing =
        s.GameOn() && (s.Local() || (s.Mode == PlayMode::Network && s.StartAgreed));
    const long long now = Now();
    if (!playing) {
        // The game ended: its clocks stop where they were, to be seen.
        if (c.Runner() >= 0) c.Stop(now);
        if (s.Mode == PlayMode::None) c.Reset({});
        return;
    }
    // This comes before any ply is counted, since StartRound sets the BasePly that the count below
    // starts from.
    if (LiveRound != s.Round) StartRound(now);
    // An older peer answered the start without the terms: no countdown after all.
    if (s.Mode == PlayMode::Network && c.On() && !s.AgreedControl.On()) c.Reset({});
    if (!c.On()) return;
    const int runner = c.Runner();
    // Tested before new plies are charged, so a move made after the time ran out does not save its
    // mover. Network play skips this, because there the flagged side's own clock decides.
    if (runner >= 0 && c.Flagged(runner, now) && s.Mode != PlayMode::Network) {
        FlagFell(runner);
        return;
    }
    // Plies are counted from the round's start, as the board may begin with some: BasePly 4 and
    // PlyCount 7 mean 3 moves, so a clock that knows 2 is charged once more.
    const int moves = g.PlyCount - BasePly;
    while (c.Plies() < moves) c.Moved(now);
    if (c.Plies() > moves) {
        c.TakeBack(c.Plies() - moves, SideToMove(), now);
        // The returned time may pass through the same second again, and forgetting the last beep
        // lets it sound again.
        LastBeep = -1;
    }
    if (c.Runner() != SideToMove()) c.Run(SideToMove(), now);
    const int side = c.Runner();
    const ClockReading r = c.Read(side, now);
    if (r.Flagged) {
        if (s.Mode != PlayMode::Network) {
            // Follow runs after every event, so Claimed keeps the claim to one message. When this
            // side's own flag is down nothing ends here; the game goes on until the peer's claim
            // reaches FlagClaimed.
            FlagFell(side);
        } else if (side != s.MyColor && !Claimed) {
            // The peer's flag fell by this side's clock: the peer's own clock checks it.
            Claimed = true;
            Peer.SendTerms({{"flag", "claim"}});
        }
        return;
    }
    BeepInByoYomi(side, r);
}

void Clocks::StartRound(long long now) {
    PlayState& s = Core.State;
    GameClocks& c = s.Countdown;
    LiveRound = s.Round;
    BasePly = Core.Position->PlyCount;
    LastBeep = -1;
    Claimed = false;
    s.FlagEnded = false;
    // Network play must use the control both sides agreed on, not this player's own choice, or the
    // two machines would count differently.
    c.Reset(s.Mode == PlayMode::Network ? s.AgreedControl : s.Control);
    if (c.On()) c.Run(SideToMove(), now);
}

// The last ten seconds of a byo-yomi period tick aloud for a player at this machine.
void Clocks::BeepInByoYomi(int side, const ClockReading& r) {
    const PlayState& s = Core.State;
    const bool humanClock = s.Mode == PlayMode::SameMachine || side == s.MyColor;
    if (!r.InByoYomi || !humanClock) return;
    const int second = static_cast<int>(SecondsUp(r.PeriodMs));
    // Rounding up makes 9200 ms still second 10 and 9000 ms second 9. Remembering the second gives
    // one beep for each, however often Follow runs within it.
    if (second <= 10 && second != LastBeep) {
        LastBeep = second;
        Core.PlaySoundEffect(SoundEffect::Beep);
    }
}

void Clocks::ShowClocks(FormControls& view) const {
    const PlayState& s = Core.State;
    const GameClocks& c = s.Countdown;
    if (!c.On()) {
        view.MyTimeLabel1.Caption = ClockText(s.MyClock);
        view.EnemyTimeLabel1.Caption = ClockText(s.OpponentClock);
        view.MyTimeLabel1.Color = view.EnemyTimeLabel1.Color = LabelColor::Normal;
        return;
    }
    // One moment serves both labels, so the two faces belong to the same instant.
    const long long now = Now();
    // This player's clock is the bottom one's: at one machine the side at the
    // bottom; a watcher's first clock is the host's.
    const int mine = s.Watching()                      ? (s.HostRed ? Red : Black)
                     : s.Mode == PlayMode::SameMachine ? Core.Position->BottomSide()
                                                       : s.MyColor;
    auto show = [&](LabelState& label, int side) {
        const ClockReading r = c.Read(side, now);
        label.Caption =
            Core.ShowText(r.InByoYomi ? texts::ByoYomiClock : "") + CountdownText(r, c.Control());
        label.Color = CountdownShort(r, c.Control()) ? LabelColor::RedText : LabelColor::Normal;
    };
    show(view.MyTimeLabel1, mine);
    show(view.EnemyTimeLabel1, 1 - mine);
}

std::optional<SideTime> Clocks::TimeAfterMove(int side) const {
    const GameClocks& c = Core.State.Countdown;
    if (!c.On() || !CountdownRunning()) return std::nullopt;
    // This is the stored time, not a reading at the present moment, so Follow must have charged
    // the move before it is asked for.
    return c.TimeOf(side);
}

TermList Clocks::ClockTerms() const {
    const GameClocks& c = Core.State.Countdown;
    if (!c.On() || !CountdownRunning()) return {};
    const long long now = Now();
    auto time = [&](int side) {
        const ClockReading r = c.Read(side, now);
        // In byo-yomi the period's own time is what the watcher's clock shows.
        return SideTimeTerm({r.InByoYomi ? r.PeriodMs : r.MainMs, r.PeriodsLeft}) +
               (r.InByoYomi ? ",b" : "");
    };
    return {{"tc", TimeControlTerm(c.Control())}, {"red", time(Red)}, {"black", time(Black)}};
}

void Clocks::WatchedClocks(const TermList& terms, int toMove) {
    GameClocks& c = Core.State.Countdown;
    const auto tc = TermValue(terms, "tc");
    const auto control = tc ? ParseTimeControlTerm(*tc) : std::nullopt;
    const long long now = Now();
    if (!control || !control->On()) {
        // The final position stops the clocks where they were; the next one
        // without clocks belongs to a game without a control.
        if (c.Runner() >= 0)
            c.Stop(now);
        else
            c.Reset({});
        return;
    }
    // "ms,periods", with ",b" when the ms are a byo-yomi period's.
    auto side = [&](const char* key) -> std::optional<SideTime> {
        auto value = TermValue(terms, key);
        if (!value) return std::nullopt;
        const bool period = value->ends_with(",b");
        if (period) value->resize(value->size() - 2);
        auto time = ParseSideTimeTerm(*value);
        if (!time) return std::nullopt;
        // A period's time runs as the main time would: the periods left stay.
        if (period)
            time->MainMs = std::min<long long>(time->MainMs, control->PeriodSeconds * 1000LL);
        return time;
    };
    const auto red = side("red");
    const auto black = side("black");
    // Both times are needed before anything changes; if one is missing or unreadable, the clocks
    // stay as they were.
    if (!red || !black) return;
    if (c.Control() != *control) c.Reset(*control);
    c.SetTime(Red, *red);
    c.SetTime(Black, *black);
    // Started last, so that the clock runs from the times just set.
    c.Run(toMove, now);
}

int Clocks::ComputerBudgetMs(int normalMs) const {
    const PlayState& s = Core.State;
    if (s.Mode != PlayMode::Computer || !CountdownRunning()) return 0;
    // The reading is taken on the computer's clock, so StartComputerMove calls Follow first to
    // have the human's move charged.
    return PlanMoveTime(s.Countdown.Control(), s.Countdown.Read(s.ComputerColor, Now()), normalMs);
}

std::optional<SideTime> Clocks::TimeNow(int side) const {
    const GameClocks& c = Core.State.Countdown;
    if (!c.On() || !CountdownRunning()) return std::nullopt;
    const ClockReading r = c.Read(side, Now());
    // In byo-yomi the part of the current period already used is not in this figure, unlike the
    // one ClockTerms sends.
    return SideTime{r.MainMs, r.PeriodsLeft};
}

bool Clocks::PeerTime(const SideTime& time) {
    PlayState& s = Core.State;
    GameClocks& c = s.Countdown;
    Follow(); // the move is charged by this side's clock first
    if (!c.On() || !CountdownRunning()) return false;
    const int peer = 1 - s.MyColor;
    // The count tells Possible how many moves the peer has made: after 7 plies Red has 4 and Black
    // 3.
    const int peerMoves =
        s.MyColor == Red ? BlackMoves(Core.Position->PlyCount) : RedMoves(Core.Position->PlyCount);
    if (!c.Possible(time, peerMoves)) {
        Core.Hint(texts::PeerTimeImpossible);
        return false;
    }
    const SideTime ours = c.TimeOf(peer);
    // Periods are turned into milliseconds so one number compares both parts. With equal main
    // times, 30 s periods, and 2 left here against the peer's 3, the gap is -30000 and the peer's
    // time is taken; a gap of exactly 2000 either way keeps ours.
    const long long gap =
        (ours.MainMs - time.MainMs) + static_cast<long long>(ours.PeriodsLeft - time.PeriodsLeft) *
                                          c.Control().PeriodSeconds * 1000;
    if (gap <= ClockToleranceMs && gap >= -ClockToleranceMs) return false;
    c.SetTime(peer, time);
    return true;
}

bool Clocks::FlagClaimed() {
    PlayState& s = Core.State;
    GameClocks& c = s.Countdown;
    if (!c.On() || !CountdownRunning() || c.Runner() != s.MyColor) return false;
    const ClockReading r = c.Read(s.MyColor, Now());
    // Within the tolerance of running out counts as run out: the peer's clock
    // may be that much ahead of this one.
    if (!r.Flagged && r.ShownMs() > ClockToleranceMs) return false;
    EndOnFlag(s.MyColor);
    return true;
}

void Clocks::ClaimConfirmed() {
    PlayState& s = Core.State;
    // An answer that no claim asked for, or that comes after the game ended, is ignored.
    if (!Claimed || !CountdownRunning()) return;
    EndOnFlag(1 - s.MyColor);
}

void Clocks::ClaimRefused(const SideTime& time) {
    PlayState& s = Core.State;
    GameClocks& c = s.Countdown;
    if (!Claimed || !CountdownRunning()) return;
    // Cleared before the time is checked, so even after an impossible figure Follow can claim
    // again.
    Claimed = false;
    const int peer = 1 - s.MyColor;
    const int peerMoves =
        s.MyColor == Red ? BlackMoves(Core.Position->PlyCount) : RedMoves(Core.Position->PlyCount);
    if (!c.Possible(time, peerMoves)) {
        Core.Hint(texts::PeerTimeImpossible);
        return;
    }
    c.SetTime(peer, time);
    c.Run(peer, Now());
}

void Clocks::FlagFell(int side) {
    PlayState& s = Core.State;
    // The ruling is taken from the final position, before ResetToPreGame leaves the game.
    const FlagRuling ruling = RuleOnFlag(*Core.Position, side);
    s.Countdown.Stop(Now());
    Core.Hint(side == Red ? texts::RedFlagFell : texts::BlackFlagFell);
    Core.Hint(ruling == FlagRuling::Draw ? texts::FlagDraw : texts::FlagLoss);
    if (s.Mode == PlayMode::Computer) {
        Control.StopEngine();
        const bool mine = side == s.MyColor;
        s.PendingResult = ruling == FlagRuling::Draw ? GameOutcome::Drawn
                          : mine                     ? GameOutcome::Lost
                                                     : GameOutcome::Won;
    } else {
        // At one machine both players share the window, so there is no win or loss to record for
        // one of them.
        s.PendingResult = GameOutcome::Unannounced;
    }
    s.StartAgreed = false;
    Core.PlaySoundEffect(SoundEffect::End);
    Control.ResetToPreGame(false);
}

void Clocks::EndOnFlag(int side) {
    PlayState& s = Core.State;
    const FlagRuling ruling = RuleOnFlag(*Core.Position, side);
    s.Countdown.Stop(Now());
    // Only the side whose flag fell sends this; it is the answer to the peer's claim, and the peer
    // reaches this method through ClaimConfirmed without replying.
    if (side == s.MyColor) Peer.SendTerms({{"flag", "yes"}});
    Core.Hint(side == Red ? texts::RedFlagFell : texts::BlackFlagFell);
    Core.Hint(ruling == FlagRuling::Draw ? texts::FlagDraw : texts::FlagLoss);
    s.FlagEnded = true;
    // Each machine tallies from its own seat: when Red's flag falls without a draw, Red's window
    // adds a loss and Black's a win.
    if (ruling == FlagRuling::Draw) {
        ++Core.Setting.DrawCount;
        s.PendingResult = GameOutcome::Drawn;
    } else if (side == s.MyColor) {
        ++Core.Setting.LossCount;
        s.PendingResult = GameOutcome::Lost;
    } else {
        ++Core.Setting.WinCount;
        s.PendingResult = GameOutcome::Won;
    }
    s.StartAgreed = false;
    Core.PlaySoundEffect(SoundEffect::End);
    Control.ResetToPreGame(false);
}

} // namespace xq
