#pragma once
// The current game's moves, one ply after another, and the small window that
// shows them without leaving the game.
#include "game/game.h"
#include "records/move_notation.h"

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;

namespace xq::ui {

// The game's plies from its start as the board shows them: Chinese (GBK text,
// each side counting its files from its own right), or ICCS or WXF.
std::vector<std::string> GameMoveTexts(const Game& game, Notation notation = Notation::Chinese);

class MoveListWindow : public QDialog {
    Q_OBJECT
  public:
    MoveListWindow(bool big5, QWidget* owner, Notation notation = Notation::Chinese);
    // Fills the list from the game: numbered rounds, Red's move then Black's.
    void Show(const Game& game);
    QListWidget* List = nullptr;

  private:
    bool Big5;
    Notation MovesIn;
};

} // namespace xq::ui
