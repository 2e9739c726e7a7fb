#pragma once
// Take-back, draw, resignation, leaving, and the end of every game.
namespace xq {

class FormCore;
class TChessForm;

class GameEnd {
  public:
    GameEnd(FormCore& core, TChessForm& form) : Core(core), Form(form) {}

    void RepentLabelClick();
    void DrawLabelClick();
    void FailLabelClick();
    void EndLabelClick();
    // Announces a result (0 lost, 1 won, 2 drawn; others announce nothing),
    // offers to save the game and sets the board up for the next one.
    void FinishGame(int result);

  private:
    // Whether the computer is not thinking, in a game against it.
    bool ComputerIdle() const;
    // With "计算机判断和棋" on: whether the computer takes the offered draw.
    bool ComputerAcceptsDraw() const;

    FormCore& Core;
    TChessForm& Form;
};

} // namespace xq
