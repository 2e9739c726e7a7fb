#pragma once
// The way into a game: the mode dialog, the pre-game and in-game control
// states, and "开战".
#include <string>

namespace xq {

struct ModeRequest;
class FormCore;
class TChessForm;

class GameFlow {
  public:
    GameFlow(FormCore& core, TChessForm& form) : Core(core), Form(form) {}

    void NewLabelClick();
    void ResetToPreGame(bool clearBoard);
    void BeginGameControls();
    void SetArrangementItems(bool enabled);
    void EndSetup();

  private:
    void ChooseWayOfPlay();
    void ChooseLevel(int level, const ModeRequest& offered);
    std::string ComputerCaption() const;
    void StartLocalGame();

    FormCore& Core;
    TChessForm& Form;
};

} // namespace xq
