#include "board_widget.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    xq::BoardWidget board;
    board.setWindowTitle(QString::fromUtf8("Qarvel中国象棋 V1.25版"));
    board.show();
    return app.exec();
}
