#include "records/game_record.h"

#include "records/book_record.h"
#include "records/book_source.h"
#include "records/book_store.h"
#include "records/record_file.h"

#include <memory>

namespace xq {

namespace {

Position InitialPosition() {
    Position p;
    p.TextToBoard(StartBoardText);
    p.FindKings();
    p.CountPieces();
    return p;
}

RecordLine FromBookLine(const BookLine& line) {
    RecordLine out;
    for (const BookNode& node : line.Nodes) {
        RecordMove move;
        move.From = node.Move.From;
        move.To = node.Move.To;
        for (const BookLine& alternative : node.Alternatives)
            move.Alternatives.push_back(FromBookLine(alternative));
        out.Moves.push_back(std::move(move));
    }
    return out;
}

// The first fault of a book line, or empty.
std::string LineFault(const BookLine& line) {
    if (!line.Fault.empty()) return line.Fault;
    for (const BookNode& node : line.Nodes)
        for (const BookLine& alternative : node.Alternatives)
            if (auto why = LineFault(alternative); !why.empty()) return why;
    return {};
}

bool EncodeLine(Game& game, const RecordLine& line, CodeLine& out, std::string& why) {
    for (const RecordMove& move : line.Moves) {
        CodeNode node;
        for (const RecordLine& alternative : move.Alternatives) {
            auto branch = std::make_unique<Game>(game);
            CodeLine codes;
            if (!EncodeLine(*branch, alternative, codes, why)) return false;
            if (!codes.Nodes.empty()) node.Alternatives.push_back(std::move(codes));
        }
        if (node.Alternatives.size() + 1 > MaxBranchChoices) {
            why = "more than 19 alternatives to one move";
            return false;
        }
        auto code = EncodeMove(game, move.From, move.To);
        if (!code) {
            why = "a move has no book code";
            return false;
        }
        node.Code = *code;
        if (!game.PushHistory(move.From, move.To, -1)) {
            why = "a line is too long";
            return false;
        }
        game.MovePiece(move.From, move.To);
        out.Nodes.push_back(std::move(node));
    }
    return true;
}

} // namespace

GameRecord::GameRecord() : Start(InitialPosition()) {}

std::string GameRecord::Tag(std::string_view name) const {
    for (const RecordTag& t : Tags)
        if (t.Name == name) return t.Value;
    return {};
}

void GameRecord::SetTag(std::string_view name, std::string value) {
    for (RecordTag& t : Tags)
        if (t.Name == name) {
            t.Value = std::move(value);
            return;
        }
    Tags.push_back({std::string(name), std::move(value)});
}

bool GameRecord::StartsFromInitial() const {
    return FirstSide == Red && Start.BoardToText() == StartBoardText;
}

std::vector<std::pair<int, int>> MainLineMoves(const GameRecord& record) {
    std::vector<std::pair<int, int>> out;
    for (const RecordMove& m : record.Main.Moves) out.emplace_back(m.From, m.To);
    return out;
}

std::unique_ptr<Game> PlayedGame(const GameRecord& record, int plies) {
    auto game = std::make_unique<Game>();
    static_cast<Position&>(*game) = record.Start;
    game->ClearHistory();
    int n = 0;
    for (const RecordMove& m : record.Main.Moves) {
        if (plies >= 0 && n >= plies) break;
        if (!game->PushHistory(m.From, m.To, -1)) break;
        game->MovePiece(m.From, m.To);
        ++n;
    }
    game->FindKings();
    game->CountPieces();
    return game;
}

Result<GameRecord> RecordFromCnc(std::string_view text) {
    using R = Result<GameRecord>;
    auto game = std::make_unique<Game>();
    game->ClearBoard();
    game->ClearHistory();
    i32 cursor = 0;
    if (!PlaceRecordPosition(*game, text, cursor))
        return R::Failure("shorter than a position (90 characters)");
    game->CountPieces();
    game->FindKings();
    const bool turned = game->BottomSide() == Black;
    GameRecord record;
    record.Start = *game;
    if (turned) record.Start.RotateBoard();
    record.Start.FindKings();
    record.Start.CountPieces();
    if (const auto ply = PlayablePly(*game, text, cursor))
        record.FirstSide = game->BoardColor[ply->From];
    for (;;) {
        if (AtRecordEnd(text, cursor)) break;
        if (game->PlyCount >= HistorySize - 1) return R::Failure("too many moves");
        const auto ply = PlayablePly(*game, text, cursor);
        const i32 at = cursor;
        if (!ply || ReplayStep(*game, text, cursor) == ReplayOutcome::Refused)
            return R::Failure("no playable move at character " + std::to_string(at));
        RecordMove move;
        move.From = turned ? SquareCount - 1 - ply->From : ply->From;
        move.To = turned ? SquareCount - 1 - ply->To : ply->To;
        record.Main.Moves.push_back(std::move(move));
    }
    return record;
}

Result<std::string> CncFromRecord(const GameRecord& record) {
    std::vector<HistoryEntry> plies;
    plies.reserve(record.Main.Moves.size());
    for (const RecordMove& m : record.Main.Moves)
        plies.push_back({static_cast<i16>(m.From), static_cast<i16>(m.To), Empty, -1});
    return GameRecordText(record.Start.BoardToText(), plies);
}

Result<GameRecord> RecordFromBook(std::string_view bookRecord) {
    auto tree = ReadBookTree(bookRecord);
    if (!tree) return Result<GameRecord>::Failure(tree.Error());
    if (auto why = LineFault(tree->Main); !why.empty()) return Result<GameRecord>::Failure(why);
    GameRecord record;
    record.Start = tree->Start;
    record.Start.FindKings();
    record.Start.CountPieces();
    if (!tree->Main.Nodes.empty()) record.FirstSide = tree->Main.Nodes.front().Move.Side;
    record.Main = FromBookLine(tree->Main);
    return record;
}

Result<std::string> BookFromRecord(const GameRecord& record) {
    using R = Result<std::string>;
    if (record.Start.BottomSide() != Red) return R::Failure("the record is not upright");
    auto game = std::make_unique<Game>();
    static_cast<Position&>(*game) = record.Start;
    game->ClearHistory();
    game->FindKings();
    CodeLine codes;
    std::string why;
    if (!EncodeLine(*game, record.Main, codes, why)) return R::Failure(why);
    std::string text = record.Start.BoardToText();
    if (!LayOutBookRecord(codes, text, why)) return R::Failure(why);
    if (text.size() > BookRecordLimit)
        return R::Failure("the record with its variations is longer than " +
                          std::to_string(BookRecordLimit) + " characters");
    return text;
}

std::string RecordComment(std::string_view text) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    std::string out;
    for (char c : text) {
        if (c == '}')
            out += "｝";
        else
            out += c;
    }
    return out;
}

bool SameLines(const RecordLine& a, const RecordLine& b) {
    if (a.Comment != b.Comment || a.Moves.size() != b.Moves.size()) return false;
    for (std::size_t i = 0; i < a.Moves.size(); ++i) {
        const RecordMove& x = a.Moves[i];
        const RecordMove& y = b.Moves[i];
        if (x.From != y.From || x.To != y.To || x.Nags != y.Nags || x.Comment != y.Comment ||
            x.Alternatives.size() != y.Alternatives.size())
            return false;
        for (std::size_t j = 0; j < x.Alternatives.size(); ++j)
            if (!SameLines(x.Alternatives[j], y.Alternatives[j])) return false;
    }
    return true;
}

} // namespace xq
