#pragma once
// The way into a game: the mode dialog, the pre-game and in-game control
// states, and "开战".
#include <string>

namespace xq {

struct ModeAnswer;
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
    // The name labels of a game at one machine, coloured and captioned by the
    // colour at the bottom.
    void ShowLocalNames(int bottomSide);

  private:
    void ChooseWayOfPlay();
    void ChooseLevel(int level, const ModeRequest& offered);
    std::string ComputerCaption() const;
    void StartLocalGame();
    // False when the role could not be taken (port taken, address box cancelled).
    bool ChooseNetworkRole(const ModeAnswer& answer);
    void WaitForPeer();
    void AfterWaiting(bool byUser);
    // The board and controls once a way of play is set up, before "开战".
    void EnterPreGame(bool arrangements);

    FormCore& Core;
    TChessForm& Form;
};

} // namespace xq
