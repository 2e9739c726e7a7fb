/*
 * Recognises the format of a record from its bytes and reads its games into one common result.
 * ReadRecords reads everything at once, while RecordList serves a chooser: PGN is only listed on
 * construction and each game is read when asked for, and the other formats are read in full
 * straight away. The format found in the constructor decides whether Pgn or Whole answers the
 * later calls. Games and a fault can come back together, so callers should look at both.
 */
#include "records/record_formats.h"

#include "game/fen.h"
#include "records/pgn.h"
#include "records/record_file.h"
#include "records/xqf.h"

namespace xq {

namespace {

// Needs at least 94 bytes, but checks only the 90 board characters; the end mark itself is not
// looked for.
bool LooksLikeCnc(std::string_view bytes) {
    if (bytes.size() < SquareCount + RecordEnd.size()) return false;
    for (std::size_t i = 0; i < SquareCount; ++i) {
        i16 side = 0, kind = 0;
        if (!CharPiece(bytes[i], side, kind)) return false;
    }
    return true;
}

// The result is a view into the same bytes, empty when they are all blank.
std::string_view Trim(std::string_view s) {
    while (!s.empty() &&
           (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// A test of shape only: one line of at most 200 characters whose first field has the right
// characters and slashes. Squares per rank are not added up here; ParseFen judges the rest.
bool LooksLikeFen(std::string_view bytes) {
    const std::string_view t = Trim(bytes);
    if (t.empty() || t.size() > 200 || t.find('\n') != std::string_view::npos) return false;
    // Ten ranks of pieces and digits.
    const std::string_view placement = t.substr(0, t.find(' '));
    int slashes = 0;
    for (char c : placement) {
        if (c == '/')
            ++slashes;
        else if (!((c >= '1' && c <= '9') ||
                   std::string_view("rnbakcpheRNBAKCPHE").find(c) != std::string_view::npos))
            return false;
    }
    // Ten ranks have nine slashes between them, so an eight-rank board such as 8/8/8/8/8/8/8/8,
    // with seven, is turned down.
    return slashes == 9;
}

} // namespace

std::string_view RecordFormatName(RecordFormat format) {
    switch (format) {
    case RecordFormat::Cnc:
        return "cnc";
    case RecordFormat::Pgn:
        return "PGN";
    case RecordFormat::Xqf:
        return "XQF";
    case RecordFormat::Fen:
        return "FEN";
    default:
        return "unknown";
    }
}

// The first test that matches decides, so the order matters for bytes that would pass more than
// one.
RecordFormat DetectRecordFormat(std::string_view bytes) {
    if (LooksLikeXqf(bytes)) return RecordFormat::Xqf;
    if (LooksLikeCnc(bytes)) return RecordFormat::Cnc;
    if (LooksLikeFen(bytes)) return RecordFormat::Fen;
    if (LooksLikePgn(bytes)) return RecordFormat::Pgn;
    return RecordFormat::Unknown;
}

RecordsRead ReadRecords(std::string_view bytes) {
    RecordsRead out;
    out.Format = DetectRecordFormat(bytes);
    switch (out.Format) {
    case RecordFormat::Xqf: {
        XqfRead read = ReadXqf(bytes);
        out.Fault = read.Fault;
        // A fault in the header leaves no game to look at.
        out.FaultInGame = !read.Ok() && read.Game.Main.Moves.size() > 0;
        // A sound game is kept even without moves; a faulty one only when some moves were read
        // before the fault.
        if (read.Ok() || out.FaultInGame) out.Games.push_back(std::move(read.Game));
        break;
    }
    case RecordFormat::Cnc: {
        // Whatever follows the end mark, such as a note or a line feed, is cut off before parsing.
        // With two plies the mark is found at offset 94 and 98 bytes are passed on. Without a mark
        // all bytes go through.
        const std::size_t end = bytes.find(RecordEnd);
        auto record = RecordFromCnc(
            bytes.substr(0, end == std::string_view::npos ? bytes.size() : end + RecordEnd.size()));
        if (record)
            out.Games.push_back(std::move(*record));
        else
            out.Fault = record.Error();
        break;
    }
    case RecordFormat::Fen: {
        auto fen = ParseFen(Trim(bytes));
        if (!fen) {
            out.Fault = fen.Error();
            break;
        }
        // A position becomes a game without moves, holding just the board and the side to move.
        GameRecord record;
        record.Start = fen->Board;
        record.FirstSide = fen->SideToMove;
        out.Games.push_back(std::move(record));
        break;
    }
    case RecordFormat::Pgn: {
        PgnGames read = ReadPgn(bytes);
        // The games read before the fault are still handed over below.
        if (read.Fault) out.Fault = read.Fault->Message();
        out.FaultInGame = read.FaultInGame;
        out.Games = std::move(read.Games);
        break;
    }
    default:
        out.Fault = "not a game record: expected a .cnc record, PGN, XQF or a FEN position";
    }
    // Ensures that a result without games always carries a fault.
    if (out.Fault.empty() && out.Games.empty()) out.Fault = "the file holds no game";
    return out;
}

// For PGN only the format is set in Whole and its games stay empty. Unrecognised bytes go through
// ReadRecords too, which supplies the fault text.
RecordList::RecordList(std::string_view bytes) {
    Whole.Format = DetectRecordFormat(bytes);
    if (Whole.Format != RecordFormat::Pgn) {
        Whole = ReadRecords(bytes);
        return;
    }
    Pgn = ListPgn(bytes);
}

std::size_t RecordList::Count() const {
    return Format() == RecordFormat::Pgn ? Pgn.Games.size() : Whole.Games.size();
}

std::string RecordList::Tag(std::size_t game, std::string_view name) const {
    // An index past the end gives an empty string instead of reaching outside the list.
    if (game >= Count()) return {};
    return Format() == RecordFormat::Pgn ? Pgn.Games[game].Tag(name) : Whole.Games[game].Tag(name);
}

std::string RecordList::Result(std::size_t game) const {
    if (game >= Count()) return {};
    return Format() == RecordFormat::Pgn ? Pgn.Games[game].Result : Whole.Games[game].Result;
}

// For PGN this is the fault of the listing alone; a fault inside a listed game comes from Read.
std::string RecordList::Fault() const {
    if (Format() != RecordFormat::Pgn) return Whole.Fault;
    if (Pgn.Fault) return Pgn.Fault->Message();
    return Pgn.Games.empty() ? "the file holds no game" : std::string();
}

RecordsRead RecordList::Read(std::size_t game) const {
    // The other formats hold one game.
    if (Format() != RecordFormat::Pgn) {
        if (game == 0) return Whole;
        RecordsRead none;
        none.Format = Format();
        none.Fault = "no such game";
        return none;
    }
    RecordsRead out;
    out.Format = RecordFormat::Pgn;
    if (game >= Pgn.Games.size()) {
        // The listing's own fault is preferred, since it may explain why the game is not in the
        // list.
        out.Fault = Fault().empty() ? "no such game" : Fault();
        return out;
    }
    // Works from the text kept in the listing, so for PGN the bytes given to the constructor are
    // no longer needed.
    PgnGames read = ReadListedPgn(Pgn, game);
    if (read.Fault) out.Fault = read.Fault->Message();
    out.FaultInGame = read.FaultInGame;
    out.Games = std::move(read.Games);
    if (out.Fault.empty() && out.Games.empty()) out.Fault = "the file holds no game";
    return out;
}

} // namespace xq
