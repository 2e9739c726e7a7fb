// xqtool judge [--rules asian|program] [--fen FEN | --board TEXT [--side red|black]] [MOVES...]
// Plays ICCS moves from the position and prints the ruling on the game: one
// line, "red-wins", "black-wins", "draw" or "none", then the reason in words.
// The program's own rule is the default, as in the window.
// The game ends at its first ruling; moves after it are not played.
#include "commands.h"
#include "options.h"

#include "game/asian_rules.h"
#include "game/fen.h"

#include <cstdio>
#include <memory>
#include <string>

namespace xq::tool {

namespace {

// Anything other than Red reads as "black", so a caller must know that it holds a real side before
// it uses the name.
const char* SideName(int side) {
    return side == Red ? "red" : "black";
}

// A kind outside these six, the king included, comes out as "piece", so the sentence built around
// it still reads.
const char* KindName(int kind) {
    switch (kind) {
    case Soldier:
        return "soldier";
    case Advisor:
        return "advisor";
    case Elephant:
        return "elephant";
    case Horse:
        return "horse";
    case Cannon:
        return "cannon";
    case Chariot:
        return "chariot";
    default:
        return "piece";
    }
}

// Builds the sentence that follows the verdict word. toMove matters only for NoMove, where it must
// be the side whose turn it is after the last move played.
std::string Reason(const Ruling& r, int toMove) {
    // The culprit stays empty unless the ruling names a side. Only the check and chase cases below
    // use these two names, so whatever they hold for other reasons never reaches the output.
    const std::string culprit = r.Culprit == Red || r.Culprit == Black ? SideName(r.Culprit) : "";
    const std::string chased = std::string(SideName(1 - r.Culprit)) + " " + KindName(r.ChasedKind);
    switch (r.Reason) {
    case RulingReason::None:
        return "the game goes on";
    case RulingReason::NoMove:
        return std::string(SideName(toMove)) + " has no legal move";
    case RulingReason::PerpetualCheck:
        return culprit + " checked with every move of the repeated cycle";
    case RulingReason::PerpetualChase:
        return culprit + " chased the " + chased + " with every move of the repeated cycle";
    case RulingReason::CheckAndChase:
        return culprit + " checked or chased the " + chased +
               " with every move of the repeated cycle";
    case RulingReason::Repetition:
        return "the position stood a third time with neither side (or both) to blame";
    case RulingReason::MoveLimit:
        return "60 moves without a capture";
    case RulingReason::NoAttackers:
        return "neither side has a piece that can mate";
    }
    // The switch has no default, so a compiler that warns about unhandled enumerators points here
    // when a new reason is added.
    return "";
}

const char* VerdictName(Verdict v) {
    switch (v) {
    case Verdict::RedWins:
        return "red-wins";
    case Verdict::BlackWins:
        return "black-wins";
    case Verdict::Draw:
        return "draw";
    case Verdict::None:
        break;
    }
    return "none";
}

} // namespace

int JudgeCommand(Args args) {
    const std::string rulesName = TakeOption(args, "--rules");
    const auto rules = ParseRuleSet(rulesName.empty() ? "program" : rulesName);
    if (!rules) return Fail("--rules takes asian or program");
    auto position = TakePosition(args);
    if (!position) return Fail(position.Error());
    // Options with a value are gone from args by now. What still starts with "--" is an unknown
    // option or one given last without its value, and it must not be read as a move.
    for (const std::string& a : args)
        if (a.starts_with("--"))
            return Fail("usage: xqtool judge [--rules asian|program] [--fen FEN | --board TEXT "
                        "[--side red|black]] [MOVES...]");

    auto game = std::make_unique<Game>();
    // Only the Position part is replaced. The game's history stays as constructed, so repetitions
    // are counted from this position on.
    static_cast<Position&>(*game) = position->Board;
    game->Rules = *rules;
    i16 side = position->SideToMove;
    // The start position is judged before any move, so one that is already decided is reported
    // "after ply 0".
    Ruling ruling = JudgeGame(*game, side);
    int ply = 0;
    for (const std::string& word : args) {
        // This test comes before the word is parsed, so a malformed word after the ruling raises
        // no error.
        if (ruling.Outcome != Verdict::None) break;
        // "h2e2" splits into "h2" and "e2". Any other length, such as "h2-e2" with its five
        // characters, gives -1 and is refused below.
        const int from = word.size() == 4 ? ParseSquareName(word.substr(0, 2)) : -1;
        const int to = word.size() == 4 ? ParseSquareName(word.substr(2, 2)) : -1;
        if (from < 0 || to < 0) return Fail("not an ICCS move: " + word);
        switch (game->RefusalOf(from, to, side)) {
        case MoveRefusal::None:
            break;
        case MoveRefusal::Repetition:
            return Fail("move " + std::to_string(ply + 1) + " " + word +
                        " is the shuttle the program's own rule forbids");
        default:
            return Fail("move " + std::to_string(ply + 1) + " " + word + " is illegal for " +
                        SideName(side));
        }
        // The move enters the history while the board still shows the position before it. Then the
        // piece moves and the side flips, so JudgeGame is asked about the side that must reply.
        if (!game->PushHistory(from, to, -1)) return Fail("the history is full");
        game->MovePiece(from, to);
        side = static_cast<i16>(1 - side);
        ++ply;
        ruling = JudgeGame(*game, side);
    }
    // side is now the one to move, as Reason expects. The ply count is added only to a verdict; a
    // game without one and without a reason prints "none the game goes on".
    std::string line = std::string(VerdictName(ruling.Outcome)) + " " + Reason(ruling, side);
    if (ruling.Outcome != Verdict::None) line += " (after ply " + std::to_string(ply) + ")";
    std::printf("%s\n", line.c_str());
    return 0;
}

} // namespace xq::tool
