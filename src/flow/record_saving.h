#pragma once
// Record files of the window: saving the game on the board (.cnc or PGN),
// and reading a game from any record file the program reads.
#include "records/game_record.h"
#include "records/pgn.h"

#include <optional>
#include <string>

namespace xq {

class FormCore;

struct GameFile {
    // The .cnc record: the file's own (either side at the bottom), or the main
    // line of the game read from a file in another format.
    std::string CncText;
    std::optional<GameRecord> Record; // the game, for files in another format
};

// The game of a record file (.cnc, PGN, XQF or FEN, told apart by content),
// read through the form's file port. When the file holds several games the
// user chooses one. When the file cannot be read whole, hints what is wrong
// (the file, the place, what was expected) and gives nothing.
std::optional<GameFile> ReadGameFile(FormCore& core, const std::string& path);

class RecordSaving {
  public:
    explicit RecordSaving(FormCore& core) : Core(core) {}

    // "保存" of the board's right-click menu.
    void BaoCunClick();
    // Asks for a file name and writes the record, as PGN when the name ends in
    // ".pgn" and as a .cnc record otherwise; false when nothing was written.
    bool SaveRecordFile();

    // The board's menu: the position shown (FEN) and the game (PGN) to the clipboard.
    void CopyFenClick();
    void CopyPgnClick();

    // "复盘": a copy of what the board shows for the review window: the game
    // played so far, the record studied or replayed in the research room
    // whole, the set-up editor's position. Nothing, with a line saying why,
    // while this side plays a network game.
    std::optional<GameRecord> ReviewRecord();
    // The game that just ended, before its board is cleared: "复盘" shows it
    // until the next game has a move.
    void KeepFinishedGame() { Finished = BoardRecord(); }

  private:
    // The game on the board with its players, date and start.
    GameRecord BoardRecord() const;
    std::string PgnText() const { return WritePgn(BoardRecord()); }
    // The side to move on the board shown: the one that did not make the last
    // move; before any move, whoever's turn the game gives (Red when none runs).
    i16 SideToMove() const;

    FormCore& Core;
    std::optional<GameRecord> Finished;
};

} // namespace xq
