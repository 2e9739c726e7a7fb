// The research room's replay of a saved game: "读   入", and a full move (two
// plies) at a time, the second ply a second after the first.
#include "flow/arrangements.h"

#include "flow/control_rules.h"
#include "flow/form_core.h"
#include "flow/record_saving.h"
#include "flow/research_room.h"
#include "flow/texts.h"
#include "records/game_record.h"
#include "records/record_file.h"

namespace xq {

namespace {

bool HasAlternatives(const RecordLine& line) {
    for (const RecordMove& m : line.Moves)
        if (!m.Alternatives.empty()) return true;
    return false;
}

// The heading of a game read from a file: its players and event, or its file's name.
std::string HeadingOf(const GameRecord& record, const std::string& path) {
    std::string heading = record.Tag("Red");
    if (!record.Tag("Black").empty()) heading += " - " + record.Tag("Black");
    if (!record.Tag("Event").empty()) heading += " " + record.Tag("Event");
    if (heading.empty()) heading = path.substr(path.find_last_of('/') + 1);
    return heading;
}

} // namespace

void ResearchRoom::ReadLabelClick() {
    PlayState& s = Core.State;
    if (s.ChoicePending || !s.EngineIdle || !MayUseResearchRoom(s)) return;
    const auto name = Core.Ports.Dialog->OpenFileName();
    if (!name) return;
    OpenRecordFile(*name);
}

void ResearchRoom::OpenRecordFile(const std::string& name) {
    PlayState& s = Core.State;
    if (s.ChoicePending || !s.EngineIdle || !MayUseResearchRoom(s)) return;
    // A file that cannot be read, or is too short to hold a position, changes nothing.
    auto file = ReadGameFile(Core, name);
    if (!file) {
        Core.Ports.Dialog->Message(Core.ShowText(texts::RecordFileWrong));
        return;
    }
    // A game with variations is studied like a book record, its branches offered as
    // choices; the book's way has Red move first.
    if (file->Record && HasAlternatives(file->Record->Main) && file->Record->FirstSide == Red) {
        if (auto book = BookFromRecord(*file->Record)) {
            Control.ResetToPreGame(true);
            Core.View.QiJuListItems.clear();
            ListedIds.clear();
            StudyRecord(std::move(*book), Core.ShowText(HeadingOf(*file->Record, name)), -1);
            return;
        }
    }
    auto text = std::optional<std::string>(std::move(file->CncText));
    // A start position a game could have: two kings in their palaces, no more
    // pieces than a side owns (a file of NUL bytes is no empty board).
    Position start;
    i32 at = 0;
    if (text->size() < static_cast<std::size_t>(SquareCount) ||
        !PlaceRecordPosition(start, *text, at) || !IsPlayablePosition(start)) {
        Core.Ports.Dialog->Message(Core.ShowText(texts::RecordFileWrong));
        return;
    }

    Game& g = *Core.Position;
    s.RecordCursor = 1;
    g.ClearHistory();
    g.ClearBoard();
    Control.ResetToPreGame(true);
    s.Enter(Phase::Replay);
    s.ClearChoicesPending = false;
    s.RecordEnded = false;
    Core.View.QiJuListItems.clear();
    ListedIds.clear();

    s.RecordText = std::move(*text);
    PlaceRecordPosition(g, s.RecordText, s.RecordCursor);
    g.CountPieces();
    g.FindKings();
    // Every full move starts with the lower side's ply.
    s.MyColor = g.BottomSide();
    if (s.MyColor == Black) ReplayPly();
    Core.RedrawBoard(true);
    s.MyTurn = true;
    // The book studied before is no longer on the board: its heading goes too.
    Core.Pane.Clear();
    Core.Hint(texts::ReplayTip);
}

bool ResearchRoom::AtEnd() const {
    return AtRecordEnd(Core.State.RecordText, Core.State.RecordCursor);
}

bool ResearchRoom::ReplayPly() {
    PlayState& s = Core.State;
    const auto ply = PlayablePly(*Core.Position, s.RecordText, s.RecordCursor);
    if (!ply) return false;
    if (!Control.MoveMade(Mover::Replay, ply->From, ply->To, s.RecordCursor)) {
        // A ply the rules refuse: the record is damaged from here on.
        Core.Hint(texts::RecordFaulty);
        s.RecordEnded = true;
        s.StepDue = false;
        return false;
    }
    s.RecordCursor += 2;
    return true;
}

void ResearchRoom::ShowEnd() {
    Core.Pane.Clear();
    Core.Hint(texts::RecordEnded);
    Core.PlaySoundEffect(SoundEffect::End);
    Core.State.RecordEnded = true;
}

void ResearchRoom::ReplayNext() {
    ReplayPly();
    Core.RedrawBoard(true);
    if (!AtEnd()) {
        Core.State.StepDue = true; // the second ply of the full move follows
        return;
    }
    ShowEnd();
}

void ResearchRoom::ReplayBack() {
    PlayState& s = Core.State;
    Game& g = *Core.Position;
    // The last full move of a record with an odd number of plies is one ply.
    int plies = AtEnd() && g.PlyCount % 2 == 1 ? 1 : 2;
    plies = std::min<int>(plies, g.PlyCount);
    for (int i = 0; i < plies; ++i) {
        s.RecordCursor = g.MoveHistory[static_cast<std::size_t>(g.PlyCount - 1)].RecordPosition;
        g.PopHistory();
        Core.Pane.Clear();
    }
}

void ResearchRoom::ReplayDrop(int from, int to) {
    PlayState& s = Core.State;
    const auto ply = PlayablePly(*Core.Position, s.RecordText, s.RecordCursor);
    if (ply && ply->From == from && ply->To == to) {
        ReplayPly();
        s.StepDue = true;
    }
    Core.RedrawBoard(true);
}

} // namespace xq
