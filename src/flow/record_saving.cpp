// Record files of the window: saving and reading, through the file port.
#include "flow/record_saving.h"

#include "flow/form_core.h"
#include "flow/move_hint.h"
#include "flow/texts.h"
#include "flow/time_control.h"
#include "game/fen.h"
#include "records/pgn.h"
#include "records/record_file.h"
#include "records/record_formats.h"
#include "text/codec.h"

#include <algorithm>
#include <memory>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <span>

namespace xq {

namespace {

bool EndsWithPgn(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return tail == ".pgn";
}

std::string Today() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char date[40]; // room for any int the compiler can imagine
    std::snprintf(date, sizeof date, "%04d.%02d.%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    return date;
}

// "用时2.4秒": tenths of a second, rounded up so that no move shows 0.
std::string ThinkComment(long long ms) {
    const long long tenths = (std::max(ms, 1LL) + 99) / 100;
    return "用时" + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "秒";
}

// The names and texts of the form are in the display's code page.
std::string Utf8Of(const FormCore& core, std::string_view bytes) {
    return ToUtf8(bytes, core.Env.Big5Display ? CodePage::Big5 : CodePage::Gbk);
}

} // namespace

std::optional<GameFile> ReadGameFile(FormCore& core, const std::string& path) {
    std::string whyNot;
    const auto bytes = core.Ports.Disk->Read(path, RecordFileLimit, whyNot);
    const auto refuse = [&](const std::string& why) {
        core.Hint(path + ": " + why);
        return std::nullopt;
    };
    if (!bytes) return refuse(whyNot);
    if (DetectRecordFormat(*bytes) == RecordFormat::Cnc) {
        // Our own records are read as the replay always read them: up to the first
        // line end, at most the record limit; their plies are checked as they are played.
        std::string_view text(*bytes);
        const std::size_t lineEnd = text.find('\n');
        if (lineEnd != std::string_view::npos) text = text.substr(0, lineEnd + 1);
        text = text.substr(0, RecordReadLimit);
        return GameFile{std::string(text), std::nullopt};
    }
    // The games are listed by their tags first: only the one chosen is read whole.
    const RecordList list(*bytes);
    if (list.Count() == 0) return refuse(list.Fault());
    std::size_t chosen = 0;
    if (list.Count() > 1) {
        // One line a game: its number, the players and the event.
        std::string text;
        for (std::size_t i = 0; i < list.Count() && i < 20; ++i)
            text += std::to_string(i + 1) + ". " + list.Tag(i, "Red") + " - " + list.Tag(i, "Black") +
                    " " + list.Tag(i, "Event") + " " + list.Result(i) + "\n";
        if (list.Count() > 20) text += "...\n";
        const auto answer = core.Ports.Dialog->InputText(
            {core.ShowText(texts::ChooseGameTitle),
             core.ShowText(text + std::string(texts::ChooseGamePrompt) + " (1-" +
                           std::to_string(list.Count()) + ")"),
             "1"});
        if (!answer) return std::nullopt;
        int n = 0;
        for (char c : *answer) {
            if (c < '0' || c > '9' || n > 10000000) return refuse("no such game");
            n = n * 10 + (c - '0');
        }
        if (n < 1 || static_cast<std::size_t>(n) > list.Count()) return refuse("no such game");
        chosen = static_cast<std::size_t>(n) - 1;
    }
    RecordsRead read = list.Read(chosen);
    if (!read.Fault.empty()) return refuse(read.Fault);
    auto cnc = CncFromRecord(read.Games.front());
    if (!cnc) return refuse(cnc.Error());
    return GameFile{std::move(*cnc), std::move(read.Games.front())};
}

void RecordSaving::BaoCunClick() {
    // A book position is saved as a start position without plies.
    if (Core.State.BookMode()) Core.State.StartPosition = Core.Position->BoardToText();
    SaveRecordFile();
}

GameRecord RecordSaving::BoardRecord() const {
    const Game& g = *Core.Position;
    const PlayState& s = Core.State;
    GameRecord record;
    Position start;
    // Without a start kept (a watcher follows positions only), the moves are
    // taken back on a copy to find it.
    if (!start.TextToBoard(s.StartPosition)) {
        auto unwound = std::make_unique<Game>(g);
        while (unwound->PlyCount > 0) unwound->PopHistory();
        start = *unwound;
    }
    start.CountPieces();
    // Records keep Red at the bottom; the board may show Black there.
    const bool turned = start.BottomSide() == Black;
    if (turned) {
        start.RotateBoard();
        start.FindKings();
    }
    record.Start = start;
    const int plies = s.BookMode() ? 0 : g.PlyCount;
    for (int i = 0; i < plies; ++i) {
        const HistoryEntry& e = g.MoveHistory[static_cast<std::size_t>(i)];
        RecordMove& m = record.Main.Moves.emplace_back();
        m.From = turned ? SquareCount - 1 - e.From : e.From;
        m.To = turned ? SquareCount - 1 - e.To : e.To;
        // The computer's time over its move; the hint given before the move.
        if (static_cast<std::size_t>(i) < s.ThinkMs.size() && s.ThinkMs[i] >= 0)
            m.Comment = ThinkComment(s.ThinkMs[i]);
        for (const GivenTiShi& h : s.TiShis)
            if (h.Ply == i)
                m.Comment +=
                    (m.Comment.empty() ? "" : " ") + std::string(texts::TiShiComment) + h.Chinese;
    }
    if (!record.Main.Moves.empty())
        record.FirstSide = record.Start.BoardColor[record.Main.Moves.front().From];
    const std::string mine = Utf8Of(Core, s.MyName), theirs = Utf8Of(Core, s.OpponentName);
    const bool iAmRed = s.MyColor == Red;
    if (!mine.empty() || !theirs.empty()) {
        record.SetTag("Red", iAmRed ? mine : theirs);
        record.SetTag("Black", iAmRed ? theirs : mine);
    }
    record.SetTag("Date", Today());
    // The time control the game was played under, as its term: "600+5" (base and
    // increment in seconds), "1200/30x3" (base, then three periods of 30 s).
    if (const TimeControl& control = s.Countdown.Control(); control.On())
        record.SetTag("TimeControl", TimeControlTerm(control));
    return record;
}

std::optional<GameRecord> RecordSaving::ReviewRecord() {
    const PlayState& s = Core.State;
    if (s.Mode == PlayMode::Network && s.GameOn()) {
        Core.Hint(texts::ReviewNotNow);
        return std::nullopt;
    }
    // The research room's record whole, not only the moves stepped so far.
    if (s.Stage == Phase::Study || s.Stage == Phase::Replay) {
        auto whole = s.Stage == Phase::Study ? RecordFromBook(s.RecordText) : RecordFromCnc(s.RecordText);
        if (whole) return std::move(*whole);
    }
    if (s.SetupMode()) {
        GameRecord record;
        record.Start = *Core.Position;
        if (record.Start.BottomSide() == Black) record.Start.RotateBoard();
        record.Start.FindKings();
        record.Start.CountPieces();
        return record;
    }
    // After the end the board is cleared; the game that ended is still there to review.
    if (!s.GameOn() && Core.Position->PlyCount == 0 && Finished) return *Finished;
    return BoardRecord();
}

i16 RecordSaving::SideToMove() const {
    const Game& g = *Core.Position;
    const PlayState& s = Core.State;
    if (!s.BookMode() && g.PlyCount > 0) {
        const HistoryEntry& last = g.MoveHistory[static_cast<std::size_t>(g.PlyCount - 1)];
        const i16 mover = g.BoardColor[last.To];
        if (mover == Red || mover == Black) return static_cast<i16>(1 - mover);
    }
    if (s.GameOn()) return static_cast<i16>(s.MyTurn ? s.MyColor : 1 - s.MyColor);
    return Red;
}

void RecordSaving::CopyFenClick() {
    // FEN has Red at the bottom; the board may show Black there.
    Position board = *Core.Position;
    if (board.BottomSide() == Black) board.RotateBoard();
    Core.Ports.Clip->SetText(WriteFen(board, SideToMove()));
    Core.Hint(texts::FenCopied);
}

void RecordSaving::CopyPgnClick() {
    Core.Ports.Clip->SetText(PgnText());
    Core.Hint(texts::PgnCopied);
}

bool RecordSaving::SaveRecordFile() {
    const auto name = Core.Ports.Dialog->SaveFileName();
    if (!name) return false;
    const Game& g = *Core.Position;
    std::string bytes;
    if (EndsWithPgn(*name)) {
        bytes = PgnText();
    } else {
        const std::span<const HistoryEntry> plies(g.MoveHistory.data(),
                                                  Core.State.BookMode() ? 0 : g.PlyCount);
        // The time control the game was played under goes after the record's end.
        // The hints given follow it.
        auto text = GameRecordText(Core.State.StartPosition, plies,
                                   RecordNote(Core.State.Countdown.Control()) +
                                       TiShiRecordNote(Core.State.TiShis));
        if (text) bytes = std::move(*text);
    }
    std::string whyNot;
    if (!bytes.empty() && Core.Ports.Disk->Write(*name, bytes, whyNot)) return true;
    Core.Ports.Dialog->Message(Core.ShowText(texts::SaveFailed));
    return false;
}

} // namespace xq
