/*
 * Puts centipawns and mates on one scale, turns the loss between two such scores into a mark, and
 * writes, reads, strips and replaces the score tag in a comment. ScoreTag and ScoreOfComment are
 * two halves of one text format, so they must change together.
 */
#include "review/move_judgement.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace xq {

namespace {
constexpr std::string_view TagOpen = "[%eval ";
} // namespace

int ComparableScore(int centipawnsRed, int mateIn) {
    // Red's mate in 3 is 19997 and Black's mate in 2 is -19998, so nearer mates lie further from
    // zero.
    if (mateIn > 0) return MateScale - mateIn;
    if (mateIn < 0) return -MateScale - mateIn;
    // Material alone never reaches a mate's scale.
    const int cap = MateScale / 2;
    return centipawnsRed > cap ? cap : centipawnsRed < -cap ? -cap : centipawnsRed;
}

int NoMoveLeftScore(i16 sideToMove) { return sideToMove == Red ? -MateScale : MateScale; }

int MistakeNag(int bestBeforeRed, int afterRed, i16 mover) {
    const int loss = mover == Red ? bestBeforeRed - afterRed : afterRed - bestBeforeRed;
    if (loss >= BlunderLoss) return 4;
    if (loss >= MistakeLoss) return 2;
    return 0;
}

std::string PawnText(int centipawnsRed, int mateIn, std::string_view mateWord) {
    if (mateIn != 0)
        return (mateIn < 0 ? "-" : "") + std::string(mateWord) + std::to_string(std::abs(mateIn));
    char text[24];
    std::snprintf(text, sizeof text, "%+.2f", centipawnsRed / 100.0);
    // Zero is written apart because the + flag would give "+0.00".
    return centipawnsRed == 0 ? std::string("0.00") : std::string(text);
}

std::string ScoreTag(int centipawnsRed, int mateIn) {
    if (mateIn != 0) return std::string(TagOpen) + "#" + std::to_string(mateIn) + "]";
    char text[24];
    std::snprintf(text, sizeof text, "%.2f", centipawnsRed / 100.0);
    return std::string(TagOpen) + text + "]";
}

std::optional<int> ScoreOfComment(std::string_view comment) {
    const std::size_t at = comment.find(TagOpen);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view value = comment.substr(at + TagOpen.size());
    const std::size_t end = value.find(']');
    // A value longer than 12 characters is not taken for a score.
    if (end == std::string_view::npos || end > 12) return std::nullopt;
    value = value.substr(0, end);
    if (!value.empty() && value.front() == '#') {
        int mate = 0;
        const auto r = std::from_chars(value.data() + 1, value.data() + value.size(), mate);
        // The number must fill the whole value, so "#3x" is refused, as is a mate in 0.
        if (r.ec != std::errc() || r.ptr != value.data() + value.size() || mate == 0) return std::nullopt;
        return ComparableScore(0, mate);
    }
    double pawns = 0;
    const auto r = std::from_chars(value.data(), value.data() + value.size(), pawns);
    if (r.ec != std::errc() || r.ptr != value.data() + value.size() || std::abs(pawns) > 1000)
        return std::nullopt;
    // Rounds, since 0.29 * 100 comes out just under 29 and a plain cast would give 28.
    return ComparableScore(static_cast<int>(std::lround(pawns * 100)), 0);
}

std::string ScoreTagIn(std::string_view comment) {
    const std::size_t at = comment.find(TagOpen);
    if (at == std::string_view::npos) return {};
    const std::size_t end = comment.find(']', at);
    if (end == std::string_view::npos) return {};
    return std::string(comment.substr(at, end + 1 - at));
}

std::string CommentText(std::string_view comment) {
    const std::size_t at = comment.find(TagOpen);
    if (at == std::string_view::npos) return std::string(comment);
    const std::size_t end = comment.find(']', at);
    std::string out(comment.substr(0, at));
    if (end != std::string_view::npos) out += comment.substr(end + 1);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    while (!out.empty() && out.front() == ' ') out.erase(out.begin());
    return out;
}

std::string WithScoreTag(std::string_view comment, std::string_view tag) {
    // The old tag is taken out first, so analysing a game again replaces the score instead of
    // piling up tags.
    const std::string text = CommentText(comment);
    if (tag.empty()) return text;
    return text.empty() ? std::string(tag) : std::string(tag) + " " + text;
}

} // namespace xq
