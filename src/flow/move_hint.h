#pragma once
// "提示": the best move for the human to move, against the computer or at one
// machine. "中级" searches the position for a second; the move is shown on the
// board for two seconds, said in the chat pane in Chinese notation, and kept
// with the game so that its saved record shows it.
#include "flow/form_links.h"
#include "flow/play_state.h"

#include <string>
#include <vector>

namespace xq {

inline constexpr int TiShiSearchMs = 1000;
// Two seconds of the main timer's ticks.
inline constexpr int TiShiShownTicks = 20;

class FormCore;

class MoveHint {
  public:
    MoveHint(FormCore& core, GameControl& control) : Core(core), Control(control) {}
    // Stops a hint's search and waits for it.
    ~MoveHint();
    MoveHint(const MoveHint&) = delete;
    MoveHint& operator=(const MoveHint&) = delete;

    void TiShiClick();
    // The main timer's tick: a hint shown long enough goes from the board.
    void OnTick();
    // The hint shown on the board now; no move when none is.
    BoardMove Shown() const;

  private:
    struct Asked {
        int Round;
        int Plies;
        std::string Board;
    };
    void Found(const Asked& asked, const AnalysisUpdate& update);

    FormCore& Core;
    GameControl& Control;
};

// The hints as a record file's note: ";TS=" and, for each, its ply and move
// in ICCS ("12:h2e2"), comma-separated; empty when there are none.
std::string TiShiRecordNote(const std::vector<GivenTiShi>& hints);

} // namespace xq
