/*
 * Reads an XQF file into a GameRecord: the header gives the starting board, the side to move and
 * the tags, then the move records are replayed on a Game so that a move is checked for legality
 * before it is stored. Records come depth first, so a stack of frames remembers which moves still
 * have an alternative to come; when a line ends, the latest frame names the move to replace and
 * restores the position before it. Reading stops at the first fault.
 */
#include "records/xqf.h"

#include "game/fen.h"
#include "game/position_check.h"
#include "text/codec.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace xq {

namespace {

constexpr int LastPlainVersion = 10;
constexpr std::size_t PiecesAt = 0x10;
constexpr std::size_t FirstSideAt = 0x32;
constexpr std::size_t ResultAt = 0x33;
constexpr std::uint32_t CommentLimit = 1u << 20;
// The fault text in ReadMoves spells this limit out as 64, so the two must change together.
constexpr std::size_t MaxNesting = 64;
constexpr int SquareBias = 24;

// By piece index within a side.
constexpr std::array<i16, 16> PieceKinds{Chariot,  Horse,   Elephant, Advisor, King,   Advisor,
                                         Elephant, Horse,   Chariot,  Cannon,  Cannon, Soldier,
                                         Soldier,  Soldier, Soldier,  Soldier};

std::string Offset(std::size_t at) {
    return "byte offset " + std::to_string(at) + ": ";
}

std::string GbkText(std::string_view bytes) {
    auto utf8 = Convert(bytes, CodePage::Gbk, true);
    return utf8 ? *utf8 : ToUtf8(bytes, CodePage::Gbk);
}

// A length byte and the text after it, inside a field of size bytes.
std::string FieldText(std::string_view bytes, std::size_t at, std::size_t size) {
    // A length byte larger than its field is cut: 200 in a 16-byte field reads 15 bytes. The
    // caller must have checked that the field lies inside bytes.
    const auto length = static_cast<unsigned char>(bytes[at]);
    return GbkText(bytes.substr(at + 1, std::min<std::size_t>(length, size - 1)));
}

// File * 10 + rank to a square with Red at the bottom; -1 when off the board.
int SquareOf(int value) {
    const int file = value / 10, rank = value % 10;
    // The sign needs its own test because division rounds toward zero: -5 / 10 is file 0. For 47
    // the file is 4 and the rank 7, giving SquareAt(2, 4).
    if (value < 0 || file > 8) return -1;
    return SquareAt(9 - rank, file);
}

// One move record. From and To have the bias taken off but are still file * 10 + rank and
// unchecked, from -24 to 231; At is the record's offset, kept for fault messages.
struct Record {
    int From, To;
    bool HasNext, HasAlternative;
    std::string Comment;
    std::size_t At;
};

struct Frame {
    // Points into the tree being built. Frames are popped last in, first out, so the list holding
    // this line does not grow while the frame is waiting.
    RecordLine* Line;
    std::size_t Index; // the move the alternatives replace
    std::shared_ptr<const Game> Before;
    i16 Side;
};

class XqfReader {
  public:
    explicit XqfReader(std::string_view bytes) : Bytes(bytes) {}

    // Moves the result out, so a reader serves for one call. The size test comes first because
    // ReadHeader indexes the header without further length checks.
    XqfRead Read() {
        if (Bytes.size() < XqfHeaderSize || Bytes.substr(0, 2) != "XQ") {
            Out.Fault = Offset(0) + "not an XQF file (expected \"XQ\" and a 1024-byte header)";
            return std::move(Out);
        }
        const int version = static_cast<unsigned char>(Bytes[2]);
        if (version > LastPlainVersion) {
            Out.Fault = Offset(2) + "XQF version " + std::to_string(version / 10) + "." +
                        std::to_string(version % 10) +
                        " is not read: versions after 1.0 encrypt their pieces and moves";
            return std::move(Out);
        }
        if (!ReadHeader()) return std::move(Out);
        ReadMoves();
        return std::move(Out);
    }

  private:
    bool Fail(std::size_t at, const std::string& what) {
        Out.Fault = Offset(at) + what;
        return false;
    }

    bool ReadHeader() {
        GameRecord& g = Out.Game;
        Position board;
        board.ClearBoard();
        for (std::size_t i = 0; i < 32; ++i) {
            const int value = static_cast<unsigned char>(Bytes[PiecesAt + i]);
            if (value > 89) continue;
            const int square = SquareOf(value);
            if (square < 0)
                return Fail(PiecesAt + i, "a piece on file " + std::to_string(value / 10) +
                                              ", expected files 0 to 8");
            if (!board.IsEmpty(square))
                return Fail(PiecesAt + i, "two pieces on " + SquareName(square));
            // Both sides list their pieces in the same order, so index 20 is Black's fifth piece,
            // the king.
            board.Put(square, i < 16 ? Red : Black, PieceKinds[i % 16]);
        }
        const int first = static_cast<unsigned char>(Bytes[FirstSideAt]);
        if (first > 1)
            return Fail(FirstSideAt, "the side to move first is " + std::to_string(first) +
                                         ", expected 0 (Red) or 1 (Black)");
        g.FirstSide = first == 1 ? Black : Red;
        // Writing the board as FEN and parsing it back makes ParseFen the judge of the position;
        // its refusal becomes the fault.
        auto fen = ParseFen(WriteFen(board, g.FirstSide));
        if (!fen) return Fail(PiecesAt, "the pieces: " + fen.Error());
        g.Start = fen->Board;
        static constexpr const char* Results[] = {"*", "1-0", "0-1", "1/2-1/2"};
        const int result = static_cast<unsigned char>(Bytes[ResultAt]);
        g.Result = result < 4 ? Results[result] : "*";
        const struct {
            const char* Tag;
            std::size_t At, Size;
        } fields[] = {{"Title", 0x50, 64}, {"Event", 0x150, 64}, {"Date", 0x190, 16},
                      {"Site", 0x1A0, 16}, {"Red", 0x1B0, 16},   {"Black", 0x1C0, 16}};
        for (const auto& f : fields)
            if (auto text = FieldText(Bytes, f.At, f.Size); !text.empty()) g.SetTag(f.Tag, text);
        g.SetTag("Result", g.Result);
        return true;
    }

    std::optional<Record> Next() {
        const std::size_t at = Pos;
        // Pos never passes the end of Bytes, so the subtraction cannot wrap.
        if (Bytes.size() - Pos < 8) {
            Fail(at, "a move record cut short (expected 8 bytes, " +
                         std::to_string(Bytes.size() - Pos) + " left)");
            return std::nullopt;
        }
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(Bytes[Pos + i]); };
        Record r;
        r.At = at;
        r.From = byte(0) - SquareBias;
        r.To = byte(1) - SquareBias;
        r.HasNext = (byte(2) & 0xF0) != 0;
        r.HasAlternative = (byte(2) & 0x0F) != 0;
        // Little-endian: bytes 5, 1, 0, 0 make 5 + 256 = 261.
        const std::uint32_t length = byte(4) | (byte(5) << 8) | (byte(6) << 16) |
                                     (static_cast<std::uint32_t>(byte(7)) << 24);
        Pos += 8;
        if (length > CommentLimit || length > Bytes.size() - Pos) {
            Fail(at + 4,
                 "a comment of " + std::to_string(length) + " bytes, expected at most " +
                     std::to_string(std::min<std::size_t>(CommentLimit, Bytes.size() - Pos)));
            return std::nullopt;
        }
        r.Comment = RecordComment(GbkText(Bytes.substr(Pos, length)));
        Pos += length;
        return r;
    }

    void ReadMoves() {
        GameRecord& g = Out.Game;
        Pos = XqfHeaderSize;
        const auto root = Next();
        if (!root) return;
        g.Main.Comment = root->Comment;
        if (!root->HasNext) return;
        auto game = std::make_unique<Game>();
        static_cast<Position&>(*game) = g.Start;
        game->ClearHistory();
        RecordLine* line = &g.Main;
        i16 side = g.FirstSide;
        std::vector<Frame> frames;
        std::optional<Frame> primary; // the move a line that just began replaces
        for (;;) {
            const auto r = Next();
            if (!r) return;
            const int from = SquareOf(r->From), to = SquareOf(r->To);
            if (from < 0 || to < 0) {
                Fail(r->At, "a move from " + std::to_string(r->From) + " to " +
                                std::to_string(r->To) + ", expected squares file * 10 + rank");
                return;
            }
            // The board may have changed since the last pass, by a move or by going back to a
            // frame, so the kings are found again before the legality test.
            game->FindKings();
            if (game->IsEmpty(from) || game->BoardColor[from] != side ||
                !game->IsLegalMove(from, to, side)) {
                Fail(r->At, "the move " + MoveName(from, to) + " is not a legal move of " +
                                (side == Red ? "Red" : "Black"));
                return;
            }
            if (r->HasAlternative) {
                if (frames.size() >= MaxNesting) {
                    Fail(r->At, "alternatives nest more than 64 deep");
                    return;
                }
                // A move that opens an alternative line passes on the frame it came from, so a
                // third choice hangs beside the second on the same replaced move instead of
                // nesting under it. Otherwise the frame is made here, before the move is played,
                // with Index the place the move is about to take.
                frames.push_back(primary ? *primary
                                         : Frame{line, line->Moves.size(),
                                                 std::make_shared<const Game>(*game), side});
            }
            primary.reset();
            if (!game->PushHistory(from, to, -1)) {
                Fail(r->At, "too many moves");
                return;
            }
            game->MovePiece(from, to);
            RecordMove& move = line->Moves.emplace_back();
            move.From = from;
            move.To = to;
            move.Comment = r->Comment;
            side = static_cast<i16>(1 - side);
            if (r->HasNext) continue;
            if (frames.empty()) return; // the main line is over
            // The line has ended, and the next record starts the alternative owed by the latest
            // frame: its line goes under the replaced move, and the game and side return to what
            // they were before that move.
            Frame f = std::move(frames.back());
            frames.pop_back();
            line = &f.Line->Moves[f.Index].Alternatives.emplace_back();
            game = std::make_unique<Game>(*f.Before);
            side = f.Side;
            primary = std::move(f);
        }
    }

    std::string_view Bytes;
    std::size_t Pos = 0;
    XqfRead Out;
};

} // namespace

// Looks only at the letters and the presence of a version byte; a short header or a later version
// still passes and gets its fault from ReadXqf.
bool LooksLikeXqf(std::string_view bytes) {
    return bytes.size() >= 3 && bytes.substr(0, 2) == "XQ";
}

XqfRead ReadXqf(std::string_view bytes) {
    return XqfReader(bytes).Read();
}

} // namespace xq
