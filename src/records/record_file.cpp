/*
 * Builds the text of a game record, stores and loads it as a file, and replays it on a board.
 * Saving goes through GameRecordText, so a game that cannot be encoded fails before any file is
 * touched. Reading back starts with ReadRecordFile, then PlaceRecordPosition sets the board and
 * the cursor, and ReplayToEnd or ReplayStep plays from there. The 1-based cursor is the state
 * shared by the replay calls: it moves only when a ply has been played, so after a refusal it
 * still points at the ply that failed.
 */
#include "records/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace xq {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Reads errno, so call it before any cleanup that may overwrite the cause.
std::string Why(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

int ByteAt(std::string_view text, i32 cursor) {
    // Bytes are taken as signed, so anything from 128 up reads as negative.
    return static_cast<signed char>(text[static_cast<std::size_t>(cursor) - 1]);
}

} // namespace

// Squares 0 to 89 become bytes 30 to 119: a move from 0 to 89 is stored as 30, 119.
PlyCode MakePlyCode(BoardMove move) {
    return {static_cast<char>(move.From + PlyByteOffset),
            static_cast<char>(move.To + PlyByteOffset)};
}

// Position, plies, end mark and note are joined with no separators, so the 90-character check
// keeps the first ply at character 91. Three plies without a note give 90 + 6 + 4 = 100 bytes.
Result<std::string> GameRecordText(std::string_view startPosition,
                                   std::span<const HistoryEntry> plies, std::string_view note) {
    if (startPosition.size() != SquareCount)
        return Result<std::string>::Failure("the start position is not 90 characters");
    std::string text(startPosition);
    text.reserve(SquareCount + 2 * plies.size() + RecordEnd.size());
    for (const HistoryEntry& ply : plies) {
        if (!IsSquare(ply.From) || !IsSquare(ply.To))
            return Result<std::string>::Failure("a move names a square off the board");
        const PlyCode code = MakePlyCode(ply);
        text += code.From;
        text += code.To;
    }
    text += RecordEnd;
    // One byte outside the range drops the whole note, not just that byte: a line feed (10) or an
    // 'x' (120) is enough. The record itself is still made.
    const bool noteFits = std::all_of(
        note.begin(), note.end(), [](char c) { return c >= PlyByteOffset && c <= PlyByteLast; });
    if (noteFits) text += note;
    return text;
}

Result<std::size_t> SaveRecordFile(const std::string& path, std::string_view startPosition,
                                   std::span<const HistoryEntry> plies, std::string_view note) {
    auto text = GameRecordText(startPosition, plies, note);
    if (!text) return Result<std::size_t>::Failure(text.Error());
    const std::string temporary = path + ".tmp";
    {
        File file(std::fopen(temporary.c_str(), "wb"));
        if (!file) return Result<std::size_t>::Failure(Why("cannot create", path));
        // The steps run in order and stop at the first failure: bytes go to the stream, then to
        // the system, then to the disk. The rename below must come after this, or a crash could
        // leave the new name on unwritten data.
        const bool written =
            std::fwrite(text->data(), 1, text->size(), file.get()) == text->size() &&
            std::fflush(file.get()) == 0 && ::fsync(fileno(file.get())) == 0;
        // Ownership is given up so that the file is closed once, here, where the result of fclose
        // can be tested. The close comes first in the condition, so it happens after a failed
        // write too.
        std::FILE* raw = file.release();
        if (std::fclose(raw) != 0 || !written) {
            const std::string why = Why("cannot write", path);
            std::remove(temporary.c_str());
            return Result<std::size_t>::Failure(why);
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        // The message is built before std::remove, which may set errno itself.
        const std::string why = Why("cannot replace", path);
        std::remove(temporary.c_str());
        return Result<std::size_t>::Failure(why);
    }
    return text->size();
}

Result<std::string> ReadRecordFile(const std::string& path) {
    // O_NONBLOCK: a FIFO or a device chosen in the open dialog must not hold
    // up the window; only a regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Result<std::string>::Failure(Why("cannot open", path));
    struct stat info {};
    // The check is made on the open descriptor, so it concerns the very file that is read below,
    // even if the path changes meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Result<std::string>::Failure("not a regular file: " + path);
    }
    std::string text;
    char buffer[512];
    bool failed = false;
    while (text.size() < RecordReadLimit) {
        // The last read is shortened to meet the limit exactly: after five full reads (2560 bytes)
        // at most 439 are asked for.
        const std::size_t want = std::min(sizeof buffer, RecordReadLimit - text.size());
        const ssize_t n = ::read(fd, buffer, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        const std::string_view got(buffer, static_cast<std::size_t>(n));
        const std::size_t lineEnd = got.find('\n');
        text.append(got.substr(0, lineEnd == std::string_view::npos ? got.size() : lineEnd + 1));
        if (lineEnd != std::string_view::npos) break;
    }
    // Taken before the close, which may change errno. After a failed read the text gathered so far
    // is not returned.
    const std::string why = failed ? Why("cannot read", path) : std::string();
    ::close(fd);
    if (failed) return Result<std::string>::Failure(why);
    return text;
}

// The cursor is set even when the board refuses the text, so callers must go by the result.
bool PlaceRecordPosition(Position& board, std::string_view text, i32& cursor) {
    cursor = FirstTokenCursor;
    return board.TextToBoard(text);
}

bool AtRecordEnd(std::string_view text, i32 cursor) {
    // substr throws when it starts past the end, hence the test. With fewer than four characters
    // left it gives a shorter piece, which does not equal the mark.
    if (cursor < 1 || static_cast<std::size_t>(cursor) - 1 >= text.size()) return false;
    return text.substr(static_cast<std::size_t>(cursor) - 1, RecordEnd.size()) == RecordEnd;
}

std::optional<BoardMove> PlayablePly(const Position& board, std::string_view text, i32 cursor) {
    // Must come first: 'E' (69) and 'N' (78) are valid ply bytes and would read as a move from 39
    // to 48.
    if (AtRecordEnd(text, cursor)) return std::nullopt;
    if (cursor < 1 || static_cast<std::size_t>(cursor) + 1 > text.size()) return std::nullopt;
    const int c1 = ByteAt(text, cursor);
    const int c2 = ByteAt(text, cursor + 1);
    // Keeps from and to within 0..89 before the board is asked about them.
    if (c1 < PlyByteOffset || c1 > PlyByteLast || c2 < PlyByteOffset || c2 > PlyByteLast)
        return std::nullopt;
    const int from = c1 - PlyByteOffset;
    const int to = c2 - PlyByteOffset;
    // Moving nothing, or a piece onto itself, would lose a piece for good.
    if (from == to || board.IsEmpty(from)) return std::nullopt;
    return MoveBetween(from, to);
}

bool PlyObeysRules(Game& game, int from, int to) {
    // The square tests come before the array lookups that use them as indexes.
    if (!IsSquare(from) || !IsSquare(to) || game.IsEmpty(from)) return false;
    const int side = game.BoardColor[from];
    if (side != Red && side != Black) return false;
    // The sides take turns: a record never moves one side twice running.
    if (game.PlyCount > 0) {
        // The piece moved last still stands on its target square, so its colour tells which side
        // moved. With no history either side may begin.
        const int last = game.MoveHistory[static_cast<std::size_t>(game.PlyCount - 1)].To;
        if (game.BoardColor[last] == side) return false;
    }
    // The record's board may be fresh: the rules look for the kings first.
    game.FindKings();
    return game.IsLegalMove(from, to, side);
}

ReplayOutcome ReplayStep(Game& game, std::string_view text, i32& cursor) {
    if (AtRecordEnd(text, cursor)) return ReplayOutcome::End;
    const auto ply = PlayablePly(game, text, cursor);
    if (!ply) return ReplayOutcome::Refused;
    const int from = ply->From;
    const int to = ply->To;
    if (!PlyObeysRules(game, from, to)) return ReplayOutcome::Refused;
    // Asked before the move, since afterwards the target square is always occupied.
    const bool capture = !game.IsEmpty(to);
    // The push comes before the move and the cursor step, so a refused push leaves both undone.
    if (!game.PushHistory(from, to, cursor)) return ReplayOutcome::Refused;
    game.MovePiece(from, to);
    cursor += 2;
    return capture ? ReplayOutcome::Captured : ReplayOutcome::Moved;
}

// The end mark is tested before the limit, so a record of exactly maxPlies plies passes. Text that
// runs out without the mark fails as an unreadable move. After a failure the plies already played
// stay on the board.
Result<int> ReplayToEnd(Game& game, std::string_view text, i32& cursor, int maxPlies) {
    for (int plies = 0;; ++plies) {
        if (AtRecordEnd(text, cursor)) return plies;
        if (plies >= maxPlies)
            return Result<int>::Failure("more than " + std::to_string(maxPlies) + " moves");
        if (ReplayStep(game, text, cursor) == ReplayOutcome::Refused)
            return Result<int>::Failure("unreadable move at character " + std::to_string(cursor));
    }
}

} // namespace xq
