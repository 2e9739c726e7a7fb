#pragma once
// The research room: a book record studied step by step, with the book's
// alternatives offered as buttons at branch points and the user's own moves
// checked against the book, and a saved game replayed a full move at a time.
#include "flow/form_links.h"
#include "records/book_cursor.h"
#include "records/move_code.h"

#include <string>
#include <string_view>
#include <vector>

namespace xq {

class FormCore;

enum class ArrowKey { UpKey, DownKey };

class ResearchRoom {
  public:
    ResearchRoom(FormCore& core, GameControl& control);

    // "选书" and the book menu (book 1..9).
    void XuanShuLabelClick();
    void BookClick(int book);
    // A double click on entry index of the record list.
    void QiJuListBoxDblClick(int index);
    void NextLabelClick();
    void BackLabelClick();
    // Choice button number choice of the chat pane.
    void ChooseAlternative(int choice);
    void QiJuTimerTimer();
    void ChessImageDblClick();
    void ReadLabelClick();
    // Opens a record file (any format) in the room: a game is replayed, a game with
    // variations studied with its branches as choices. Also for a file dropped on the window.
    void OpenRecordFile(const std::string& path);
    void TabSheet2Show();
    void FormKeyDown(ArrowKey key);
    // The game timer's share: the choice buttons of a used choice go.
    void ClearUsedChoices();
    // A piece dropped on the board while a book record is studied or a game
    // record replayed.
    void BookDrop(int from, int to);
    void ReplayDrop(int from, int to);

  private:
    // Opens a book record (a record of the book list at index, or -1 for one read from a
    // file) for study: the user plays Red, the record answers, its branches are choices.
    void StudyRecord(std::string record, std::string heading, int index);

    void FillBookList(int book);
    void ShowHeading();
    // What comes next at the cursor: 0 (the end, a fault, a choice awaited),
    // 1 or the number of choices; tells the end and a fault in the chat pane.
    int ExamineCursor();
    void BookStep();
    void OfferChoices(int count);
    void BookBack();
    void ReplayNext();
    void ReplayBack();
    // Plays the record's ply at the cursor; false when there is none to play.
    bool ReplayPly();
    bool AtEnd() const;
    void ShowEnd();
    // The record from a 1-based place on; empty outside it.
    std::string_view CodeAt(int position) const;
    // The Chinese reading of choice number choice at the last examined place, as shown.
    std::string ChoiceText(int choice, MoveSquares& squares) const;
    // Code-page bytes as shown (Big5 on a traditional-Chinese system).
    std::string Shown(std::string_view bytes) const;

    FormCore& Core;
    GameControl& Control;
    // Record ids of the list's entries: only the records the books hold are listed.
    std::vector<int> ListedIds;
    int RecordIndex = -1;
    std::string Heading;
    BranchChoices Choices;
};

} // namespace xq
