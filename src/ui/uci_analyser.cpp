/*
 * Runs an analysis on the outside engine or, once that is ruled out, on the built-in analyser.
 * Current holds the request under way; the session's info lines are turned back into shown squares
 * and Red's point of view, gathered by rank in Last, and handed on when an iteration is whole,
 * when the next begins or when the search ends. A failure moves the same request to Own, and Off
 * keeps later ones there.
 */
#include "uci_analyser.h"

#include "flow/texts.h"
#include "game/fen.h"

#include <algorithm>
#include <thread>

namespace xq {

UciAnalyser::UciAnalyser(OutsideEngine engine, Poster post, int allowanceMs)
    : Link(std::move(engine)), AllowanceMs(allowanceMs), Own(std::move(post)) {
    if (!Link.Installed()) {
        Off = true;
        Own.SetNote(std::string(texts::AnalysisWithoutEngine));
    }
}

UciAnalyser::UciAnalyser(QIODevice& device, Poster post, int allowanceMs)
    : Link(device), AllowanceMs(allowanceMs), Own(std::move(post)) {}

UciAnalyser::~UciAnalyser() = default;

void UciAnalyser::Analyse(const Game& game, i16 sideToMove, int lines, int timeMs,
                          std::function<void(const AnalysisUpdate&)> onUpdate) {
    // The session sends a go only from its Ready phase, so an earlier search has to be stopped
    // before the new position can go out.
    Stop();
    if (Off) {
        Own.Analyse(game, sideToMove, lines, timeMs, std::move(onUpdate));
        return;
    }
    Request& r = Current.emplace();
    r.Frame = MakeComputerFrame(game, sideToMove);
    r.Side = sideToMove;
    r.Lines = std::clamp(lines, 1, 3);
    r.Shown = std::make_unique<Game>(game);
    r.TimeMs = std::max(timeMs, 0);
    r.OnUpdate = std::move(onUpdate);
    // Read before Session(), which starts the link. The handlers are set once per session and look
    // at Current when called, so they serve later requests too.
    const bool fresh = !Link.Started();
    UciSession& session = Link.Session(
        0, AllowanceMs, this, [this](EngineFault) { StandIn(texts::AnalysisEngineFailed); });
    if (fresh) {
        session.Informed = [this](const UciInfo& info) { Informed(info); };
        session.Answered = [this](ComputerMove) { Answered(); };
    }
    session.Analyse(*r.Frame.View, r.Lines, r.TimeMs);
}

void UciAnalyser::Stop() {
    Current.reset();
    if (UciSession* session = Link.Current()) session->Stop();
    Own.Stop();
}

void UciAnalyser::Informed(const UciInfo& info) {
    if (!Current || info.MultiPv > Current->Lines) return;
    Request& r = *Current;
    // A new iteration begins with its best line: what the last one left
    // unsaid (it had fewer moves than lines) goes first.
    if (info.MultiPv == 1 && r.Unsent) Send(false);
    AnalysisLine line;
    line.Rank = info.MultiPv;
    line.Depth = info.Depth;
    // UCI scores are from the mover's side: with Black to move, 120 becomes -120 for Red, and mate
    // in 3 becomes MateIn -3 with ScoreRed 0.
    const int sign = r.Side == Red ? 1 : -1;
    line.MateIn = sign * info.MateIn;
    line.ScoreRed = info.MateIn != 0 ? 0 : sign * info.ScoreCp;
    for (const std::string& move : info.Pv) {
        const int from = ParseSquareName(move.substr(0, 2)),
                  to = ParseSquareName(move.substr(2, 2));
        line.Line.push_back(MoveBetween(r.Frame.ToShown(from), r.Frame.ToShown(to)));
    }
    // The engine's first move must be one of the game's: anything else is nonsense.
    if (line.Line.empty() || !r.Shown->IsLegalMove(line.Line[0].From, line.Line[0].To, r.Side))
        return;
    auto& lines = r.Last.Lines;
    // A new iteration: the last one's lines are kept aside, whole.
    if (info.MultiPv == 1 && lines.size() > 1) r.Before = lines;
    // Keeps the lines sorted with one per rank: a 2 arriving at {1, 3} goes before the 3, while a
    // second 2 replaces the first.
    const auto at = std::find_if(lines.begin(), lines.end(),
                                 [&](const AnalysisLine& l) { return l.Rank >= line.Rank; });
    if (at != lines.end() && at->Rank == line.Rank)
        *at = std::move(line);
    else
        lines.insert(at, std::move(line));
    // Lower ranks still belong to the previous iteration, so rank 1 clears them; this has to
    // follow the copy into Before, or a stopped search could not be filled up.
    if (info.MultiPv == 1) lines.resize(1);
    r.Last.Nodes = info.Nodes;
    r.Last.NodesPerSecond = info.NodesPerSecond;
    r.Last.ElapsedMs = info.TimeMs;
    r.Unsent = true;
    if (info.MultiPv >= r.Lines) Send(false);
}

void UciAnalyser::Answered() {
    if (!Current) return;
    Send(true);
    Current.reset();
}

void UciAnalyser::Send(bool final) {
    Request& r = *Current;
    r.Unsent = false;
    AnalysisUpdate update = r.Last;
    update.Final = final;
    // Stopped inside an iteration: the ranks it did not reach come from the one before,
    // those whose first move no line of this one has.
    if (final)
        for (const AnalysisLine& earlier : r.Before) {
            // With 3 lines asked, a stop after the new rank 1 (move A) and an earlier B, A, C
            // gives A, B, C: A is skipped, B becomes 2 and C 3.
            if (static_cast<int>(update.Lines.size()) >= r.Lines) break;
            const bool shown = std::any_of(update.Lines.begin(), update.Lines.end(), [&](const AnalysisLine& l) {
                return !l.Line.empty() && !earlier.Line.empty() && l.Line[0] == earlier.Line[0];
            });
            if (shown) continue;
            AnalysisLine added = earlier;
            added.Rank = static_cast<int>(update.Lines.size()) + 1;
            update.Lines.push_back(std::move(added));
        }
    // A copy, because a Stop() from inside the callback destroys the request and the function held
    // in it.
    const auto onUpdate = r.OnUpdate;
    if (onUpdate) onUpdate(update);
}

void UciAnalyser::StandIn(std::string_view why) {
    Link.Drop();
    Off = true;
    Own.SetNote(std::string(why));
    if (!Current) return;
    // The request leaves Current before Own takes it: the search starts over there, with its full
    // time and the lines already clamped.
    Request r = std::move(*Current);
    Current.reset();
    Own.Analyse(*r.Shown, r.Side, r.Lines, r.TimeMs, std::move(r.OnUpdate));
}

std::unique_ptr<Analyser> MakeAnalyser(const Settings& settings, Poster post) {
    if (settings.ComputerLevel == TopLevel)
        return std::make_unique<UciAnalyser>(
            OutsideEngine{settings.UciEngine, settings.UciThreads, settings.UciHashMegabytes},
            std::move(post));
    // hardware_concurrency() may return 0 when the count is unknown; the clamp turns that into one
    // thread.
    return std::make_unique<BuiltInAnalyser>(
        std::move(post),
        std::clamp(settings.SearchThreads > 0
                       ? settings.SearchThreads
                       : static_cast<int>(std::thread::hardware_concurrency()),
                   1, PvsSearch::MaxThreads),
        settings.HashMegabytes);
}

} // namespace xq
