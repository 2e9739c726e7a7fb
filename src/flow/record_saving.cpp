// Saving the game on the board as a record file.
#include "flow/record_saving.h"

#include "flow/form_core.h"
#include "flow/texts.h"
#include "records/record_file.h"

#include <span>

namespace xq {

void RecordSaving::BaoCunClick() {
    // A book position is saved as a start position without plies.
    if (Core.State.BookMode()) Core.State.StartPosition = Core.Position->BoardToText();
    SaveRecordFile();
}

bool RecordSaving::SaveRecordFile() {
    const auto name = Core.Ports.Dialog->SaveFileName();
    if (!name) return false;
    const Game& g = *Core.Position;
    const std::span<const HistoryEntry> plies(g.MoveHistory.data(),
                                              Core.State.BookMode() ? 0 : g.PlyCount);
    // The time control the game was played under goes after the record's end.
    const std::string note = RecordNote(Core.State.Countdown.Control());
    if (xq::SaveRecordFile(*name, Core.State.StartPosition, plies, note)) return true;
    Core.Ports.Dialog->Message(Core.ShowText(texts::SaveFailed));
    return false;
}

} // namespace xq
