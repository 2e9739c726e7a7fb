#include "move_list.h"

#include "art.h"
#include "bytes.h"
#include "flow/texts.h"
#include "records/move_notation.h"

#include <QListWidget>
#include <QVBoxLayout>

#include <memory>

namespace xq::ui {

std::vector<std::string> GameMoveTexts(const Game& game, Notation notation) {
    // Back to the start on a copy, then forward again, describing each ply on
    // the board it was played on.
    auto board = std::make_unique<Game>(game);
    const int plies = board->PlyCount;
    while (board->PlyCount > 0) board->PopHistory();
    std::vector<std::string> out;
    for (int i = 0; i < plies; ++i) {
        const HistoryEntry& e = game.MoveHistory[static_cast<std::size_t>(i)];
        board->FindKings();
        out.push_back(ShownMove(*board, e.From, e.To, notation));
        board->PushHistory(e.From, e.To, -1);
        board->MovePiece(e.From, e.To);
    }
    return out;
}

MoveListWindow::MoveListWindow(bool big5, QWidget* owner, Notation notation)
    : QDialog(owner), Big5(big5), MovesIn(notation) {
    setWindowTitle(FixedText(texts::MoveListTitle, big5));
    List = new QListWidget(this);
    List->setFont(SongFont(11));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(List);
    resize(260, 420);
}

void MoveListWindow::Show(const Game& game) {
    List->clear();
    const std::vector<std::string> plies = GameMoveTexts(game, MovesIn);
    if (plies.empty()) List->addItem(FixedText(texts::MoveListEmpty, Big5));
    for (std::size_t i = 0; i < plies.size(); i += 2) {
        QString row = QStringLiteral("%1. ").arg(i / 2 + 1, 3);
        row += Unicode(ShowText(plies[i], Big5), Big5);
        if (i + 1 < plies.size())
            row += QStringLiteral("   ") + Unicode(ShowText(plies[i + 1], Big5), Big5);
        List->addItem(row);
    }
    List->scrollToBottom();
    show();
    raise();
}

} // namespace xq::ui
