// The research room: choosing a book, the record list, and the study of a
// book record.
#include "flow/research_room.h"

#include "flow/form_core.h"

#include "flow/control_rules.h"
#include "flow/texts.h"
#include "records/book_store.h"
#include "records/move_code.h"
#include "records/move_notation.h"
#include "records/move_text.h"
#include "records/record_file.h"
#include "text/big5.h"

#include <algorithm>

namespace xq {

namespace {

// Text in the chat pane's text style after what is already on the line,
// broken as the pane breaks its lines, without a prefix.
void WriteWrapped(FormCore& core, std::string_view bytes) {
    // The first wrapped piece continues the current line, so a heading stands beside its bullet;
    // each later piece starts a new line.
    const auto lines = WrapChatText(bytes, "", *core.Ports.Measure);
    for (std::size_t i = 0; i < lines.size(); ++i)
        core.Pane.AddText(lines[i], ChatStyle::Body, i > 0);
}

} // namespace

ResearchRoom::ResearchRoom(FormCore& core, GameControl& control) : Core(core), Control(control) {
    // The menu follows the order of BookTable, so the 1-based number BookClick receives maps to
    // table entry book - 1.
    for (const Book& book : BookTable()) Core.View.BookMenuItems.push_back(Shown(book.Caption));
}

std::string_view ResearchRoom::CodeAt(int position) const {
    const std::string_view record = Core.State.RecordText;
    // Place 1 is offset 0, and the range is tested before the cast to an unsigned size. The view
    // points into RecordText, so it must not be kept once another record is assigned.
    if (position < 1 || static_cast<std::size_t>(position) > record.size()) return {};
    return record.substr(static_cast<std::size_t>(position) - 1);
}

// Reads the place from Choices, so ExamineCursor must have filled it for the current position.
// Besides the text it hands back the squares, which OfferChoices uses to tell the side to move.
std::string ResearchRoom::ChoiceText(int choice, MoveSquares& squares) const {
    std::string text;
    const bool decoded = DecodeMove(
        *Core.Position, CodeAt(Choices.BranchPositions[static_cast<std::size_t>(choice)]), squares,
        text);
    // DecodeMove supplies the Chinese reading; for another notation the text is built again from
    // the decoded squares.
    if (decoded && Core.Env.Moves != Notation::Chinese) {
        Core.Position->FindKings();
        text = ShownMove(*Core.Position, squares.From(), squares.To(), Core.Env.Moves);
    }
    return Shown(text);
}

std::string ResearchRoom::Shown(std::string_view bytes) const {
    return ShowText(bytes, Core.Env.Big5Display);
}

void ResearchRoom::XuanShuLabelClick() {
    if (!Core.State.EngineIdle || !MayUseResearchRoom(Core.State)) return;
    Core.Ports.Dialog->PopUpBookMenu();
}

void ResearchRoom::BookClick(int book) {
    if (book < 1 || book > static_cast<int>(BookTable().size())) return;
    Core.View.BookChecked = book;
    Core.State.BookBase = BookTable()[static_cast<std::size_t>(book - 1)].FirstId;
    FillBookList(book);
}

void ResearchRoom::FillBookList(int book) {
    const Book& b = BookTable()[static_cast<std::size_t>(book - 1)];
    auto& items = Core.View.QiJuListItems;
    items.clear();
    // ListedIds and the items grow in step, so an index in the list finds its record id even where
    // ids were skipped. The number shown comes from the id instead: if only the first and third
    // records are held, the entries read "1)" and "3)" at indexes 0 and 1.
    ListedIds.clear();
    int widest = 0;
    for (int id = b.FirstId; id <= b.LastId; ++id) {
        // A record the books do not hold yet is not offered.
        if (Core.Ports.Books->LoadBookRecord(id).empty()) continue;
        // Titles sit in the same store as the records, at the record's id plus BookTitleBase.
        const std::string title = Core.Ports.Books->LoadBookRecord(BookTitleBase + id);
        items.push_back(std::to_string(id - b.FirstId + 1) + ") " + Shown(title));
        ListedIds.push_back(id);
        widest = std::max(widest, Core.Ports.Measure->Width(items.back()));
    }
    Core.View.QiJuListScrollWidth = widest + 40;
}

void ResearchRoom::ShowHeading() {
    Core.Pane.AddPicture(ChatPicture::Bullet);
    WriteWrapped(Core, Heading);
}

void ResearchRoom::QiJuListBoxDblClick(int index) {
    PlayState& s = Core.State;
    // The list belongs to the room, which a game or a running search closes.
    if (!MayUseResearchRoom(s) || !s.EngineIdle) return;
    if (index < 0 || index >= static_cast<int>(ListedIds.size())) return;
    std::string record =
        Core.Ports.Books->LoadBookRecord(ListedIds[static_cast<std::size_t>(index)]);
    // Fewer bytes than the board has squares cannot hold a starting position. The test also
    // catches an empty record, and it comes before StudyRecord clears the pane and the board.
    if (record.size() < static_cast<std::size_t>(SquareCount)) {
        Core.Hint(texts::RecordFaulty);
        return;
    }
    StudyRecord(std::move(record), Core.View.QiJuListItems[static_cast<std::size_t>(index)], index);
}

void ResearchRoom::StudyRecord(std::string record, std::string heading, int index) {
    PlayState& s = Core.State;
    s.Enter(Phase::Study);
    s.MyColor = Red;
    // A choice left pending from the last record would block stepping back and keep the timer from
    // playing the reply.
    s.ChoicePending = s.ClearChoicesPending = false;
    s.RecordEnded = false;
    s.StepDue = false; // a reply due for the last record is not this one's
    s.MyClock = s.OpponentClock = 0;

    Core.Pane.Clear();
    RecordIndex = index;
    Heading = std::move(heading);
    ShowHeading();

    Game& g = *Core.Position;
    g.ClearHistory();
    // The new text must be in place before PlaceRecordPosition, which sets up the board from it.
    s.RecordText = std::move(record);
    g.ClearBoard();
    PlaceRecordPosition(g, s.RecordText, s.RecordCursor);
    Core.RedrawBoard(false);
    g.CountPieces();
    g.FindKings();
    s.MyTurn = true;
    for (std::string_view tip : texts::StudyTips) Core.TipText(tip);
}

int ResearchRoom::ExamineCursor() {
    PlayState& s = Core.State;
    // The qualifier is needed: inside the class the plain name finds this method, not the free
    // function. The call also fills Choices, which ChoiceText, ChooseAlternative and BookDrop read
    // afterwards.
    const Examination e = xq::ExamineCursor(s.RecordText, s.RecordCursor, s.ChoicePending, Choices);
    switch (e.What) {
    case CursorAt::End:
        Core.Pane.Clear();
        ShowHeading();
        Core.Hint(texts::RecordEnded);
        s.RecordEnded = true;
        s.MyTurn = false;
        return 0;
    case CursorAt::Fault:
        Core.Hint(texts::RecordFaulty);
        return 0;
    case CursorAt::ChoiceAwaited:
        return 0;
    case CursorAt::Move:
    case CursorAt::BranchPoint:
        break;
    }
    return e.Choices;
}

void ResearchRoom::NextLabelClick() {
    const PlayState& s = Core.State;
    if (s.ReplayMode())
        ReplayNext();
    else if (s.BookMode())
        BookStep();
}

void ResearchRoom::BookStep() {
    // Plays one ply of either side. With two or more choices nothing moves yet: ChooseAlternative
    // sets the cursor on the chosen line and comes back here.
    const int count = ExamineCursor();
    if (count == 0) {
        Core.PlaySoundEffect(SoundEffect::End);
        return;
    }
    if (count >= 2) {
        OfferChoices(count);
        return;
    }
    PlayState& s = Core.State;
    Game& g = *Core.Position;
    MoveSquares squares;
    std::string text;
    if (!DecodeMove(g, CodeAt(s.RecordCursor), squares, text) || squares.From() == squares.To() ||
        g.IsEmpty(squares.From())) {
        // A code that names no move on this board: the record cannot go on.
        Core.Hint(texts::RecordFaulty);
        Core.PlaySoundEffect(SoundEffect::End);
        return;
    }
    // The mover's colour is read before MoveMade, which takes the piece off this square.
    const int from = squares.From();
    const bool red = g.BoardColor[from] == Red;
    if (!Control.MoveMade(Mover::Book, squares.Move(), s.RecordCursor)) {
        Core.Hint(texts::RecordFaulty);
        Core.PlaySoundEffect(SoundEffect::End);
        return;
    }
    // A move code takes four characters, so a move at 101 leaves the cursor at 105. MoveMade was
    // given 101, the move's own place, to which BookBack returns.
    s.RecordCursor += 4;
    // The book answers a Red move a second later.
    s.StepDue = red;
    s.MyTurn = !red;
    Core.RedrawBoard(true);
}

void ResearchRoom::OfferChoices(int count) {
    // The choices are alternatives for one side, so the piece moved by the first one tells whose
    // choice it is.
    MoveSquares main;
    ChoiceText(0, main);
    const bool red = Core.Position->BoardColor[main.From()] == Red;

    Core.Pane.Clear();
    ShowHeading();
    Core.Pane.AddText("", ChatStyle::Spacer, true);
    Core.Pane.AddPicture(ChatPicture::Bullet);
    WriteWrapped(Core, Core.ShowText(red ? texts::RedSide : texts::BlackSide) +
                           Core.ShowText(texts::ChoicesLead) + std::to_string(count) +
                           Core.ShowText(texts::ChoicesTail));
    for (int i = 0; i < count; ++i) {
        MoveSquares squares;
        // The button's number is the index into Choices.BranchPositions and comes back as the
        // argument of ChooseAlternative.
        Core.Pane.AddButton(i, ChoiceText(i, squares), i == 0);
    }
    Core.State.ChoicePending = true;
}

void ResearchRoom::ChooseAlternative(int choice) {
    PlayState& s = Core.State;
    if (!s.BookMode() || !s.ChoicePending || choice < 0 || choice >= Choices.BranchCount) return;
    s.RecordCursor = Choices.BranchPositions[static_cast<std::size_t>(choice)];
    NextLabelClick();
    s.ChoicePending = false;
    // The used buttons stay in the pane until ClearUsedChoices runs.
    s.ClearChoicesPending = true;
    // While the reply to a Red choice is due, the board waits for it.
    s.MyTurn = !s.StepDue;
}

void ResearchRoom::ClearUsedChoices() {
    // The flag is dropped before the mode is tested, so it does not linger when study has ended
    // meanwhile; the pane then keeps what it shows.
    Core.State.ClearChoicesPending = false;
    if (!Core.State.BookMode()) return;
    Core.Pane.Clear();
    ShowHeading();
}

void ResearchRoom::QiJuTimerTimer() {
    PlayState& s = Core.State;
    if (!s.StepDue) return;
    s.StepDue = false;
    if (s.ReplayMode()) {
        ReplayPly();
        Core.RedrawBoard(true);
        if (AtEnd()) ShowEnd();
    } else if (s.BookMode() && !s.ChoicePending) {
        // The count tells whether the step really played a move. If it offered choices or met the
        // end, the count is unchanged and the end is not announced a second time.
        const int plies = Core.Position->PlyCount;
        NextLabelClick();
        // The reply is the book's own move: nothing more is due after it.
        s.StepDue = false;
        s.RecordEnded = AtEnd();
        // A reply that ends the line says so, as a step onto the end would.
        if (Core.Position->PlyCount > plies && AtEnd()) {
            ExamineCursor();
            Core.PlaySoundEffect(SoundEffect::End);
        }
    }
}

void ResearchRoom::BackLabelClick() {
    PlayState& s = Core.State;
    const Game& g = *Core.Position;
    if (g.PlyCount == 0 || s.ChoicePending) return;
    if (s.ReplayMode())
        ReplayBack();
    else if (s.BookMode())
        BookBack();
    else
        return;
    s.RecordEnded = false;
    Core.RedrawBoard(true);
}

// Takes plies back until a Red one has gone, so that Red is to move again: two after a Black
// reply, one when the reply was still due. The caller makes sure there is at least one ply.
void ResearchRoom::BookBack() {
    PlayState& s = Core.State;
    Game& g = *Core.Position;
    bool blackTaken = false;
    do {
        // Copied, because the entry is still needed after PopHistory.
        const HistoryEntry ply = g.MoveHistory[static_cast<std::size_t>(g.PlyCount - 1)];
        g.PopHistory();
        s.ChoicePending = false;
        s.RecordCursor = ply.RecordPosition;
        // A ply that opened a line of a branch point goes back to the markers,
        // so that the choices are offered again.
        const int before = s.RecordCursor - 4;
        if (before >= 1 && static_cast<std::size_t>(before) <= s.RecordText.size()) {
            const char token = s.RecordText[static_cast<std::size_t>(before) - 1];
            if (token == 'T' || token == 'V')
                s.RecordCursor =
                    g.PlyCount > 0
                        ? g.MoveHistory[static_cast<std::size_t>(g.PlyCount - 1)].RecordPosition + 4
                        : FirstTokenCursor;
        }
        // Read after PopHistory, when the piece stands on its starting square again.
        blackTaken = g.BoardColor[ply.From] == Black;
    } while (blackTaken && g.PlyCount != 0);
    // Otherwise the timer would still play the reply to a Red move that has been taken back.
    s.StepDue = false;
    Core.Pane.Clear();
    ShowHeading();
    s.MyTurn = true;
}

// Shows what can be played without playing it. In study every choice is listed as plain text, and
// ChoicePending stays unset, so the user can still drop a piece.
void ResearchRoom::ChessImageDblClick() {
    PlayState& s = Core.State;
    Game& g = *Core.Position;
    if (s.BookMode()) {
        const int count = ExamineCursor();
        if (count == 0) return;
        Core.Pane.Clear();
        ShowHeading();
        Core.Hint(texts::BookMovesHere);
        for (int i = 0; i < count; ++i) {
            MoveSquares squares;
            Core.Pane.AddText(ChoiceText(i, squares), ChatStyle::Body, true);
        }
    } else if (s.ReplayMode()) {
        const auto ply = PlayablePly(g, s.RecordText, s.RecordCursor);
        if (!ply) return;
        Core.Pane.Clear();
        Core.Pane.AddPicture(ChatPicture::Bullet);
        g.FindKings();
        Core.Pane.AddText(Shown(ShownMove(g, ply->From, ply->To, Core.Env.Moves)), ChatStyle::Body,
                          false);
    }
}

void ResearchRoom::BookDrop(int from, int to) {
    PlayState& s = Core.State;
    Game& g = *Core.Position;
    // A piece put back where it stood is no guess.
    if (from == to) {
        Core.RedrawBoard(true);
        return;
    }
    // Fills Choices.BranchPositions, against which FindBookMove checks the dropped move.
    const int count = ExamineCursor();
    Core.Pane.Clear();
    ShowHeading();
    // The order matters: on a match FindBookMove leaves the cursor behind the move's four
    // characters, so cursor - 4 is the move's own place. For a move at 101 the cursor is 105 and
    // MoveMade gets 101, as in BookStep.
    if (FindBookMove(g, from, to, s.RecordText, s.RecordCursor, count, Choices.BranchPositions) &&
        Control.MoveMade(Mover::Book, MoveBetween(from, to), s.RecordCursor - 4)) {
        s.MyTurn = false;
        // The timer plays the book's reply; until then the board does not take another move.
        s.StepDue = true;
    } else {
        Core.Hint(texts::WrongGuess);
    }
    Core.RedrawBoard(true);
}

void ResearchRoom::TabSheet2Show() {
    const PlayState& s = Core.State;
    if (!s.PeerConnected && !s.Local()) Core.TipText(texts::PickBookTip);
}

void ResearchRoom::FormKeyDown(ArrowKey key) {
    const PlayState& s = Core.State;
    // The permission tests belong here, since NextLabelClick itself looks only at the mode.
    if (key == ArrowKey::UpKey && MayStepForward(s, *Core.Position)) NextLabelClick();
    if (key == ArrowKey::DownKey && MayStepBack(s, *Core.Position)) BackLabelClick();
}

} // namespace xq
