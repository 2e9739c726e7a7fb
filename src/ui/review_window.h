#pragma once
// "复盘分析": a second window where a copy of a game is stepped through,
// varied, commented and marked, analysed live by the engine and as a whole,
// and saved as PGN. The main window's game goes on untouched.
#include "engine/analyser.h"
#include "records/game_record.h"
#include "review/game_analysis.h"
#include "review/review_tree.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace xq::ui {

class ReviewBoard;
class ReviewChart;

// Makes the analyser the window uses (the engine the settings choose); an
// empty factory or a null analyser leaves the window without analysis.
using AnalyserFactory = std::function<std::unique_ptr<Analyser>()>;

class ReviewWindow : public QWidget {
    Q_OBJECT
  public:
    ReviewWindow(GameRecord record, bool big5, AnalyserFactory analysers,
                 QWidget* parent = nullptr, Notation notation = Notation::Chinese);
    ~ReviewWindow() override;

    // A record file in place of the game shown (asking first to save changes);
    // false, with a line saying why, when it cannot be read.
    bool OpenFile(const QString& path);
    // Writes the game as PGN; false, with a line saying why, when it fails.
    bool SaveTo(const QString& path);
    const ReviewTree& Tree() const { return Moves; }
    void GoTo(const TreeSpot& spot);
    void SetLiveAnalysis(bool on);
    void StartWholeGame();
    void CancelWholeGame();
    bool WholeGameRunning() const { return WholeRun && WholeRun->Running(); }
    // The time a position gets in the whole-game analysis.
    void SetSecondsPerMove(double seconds);

    // The parts, for tests and screenshots.
    ReviewBoard* Board = nullptr;
    QListWidget* List = nullptr;
    QPlainTextEdit* Comment = nullptr;
    QLabel* Lines = nullptr;
    QLabel* Status = nullptr;
    ReviewChart* Chart = nullptr;
    QProgressBar* Progress = nullptr;
    QPushButton *OpenButton, *SaveButton, *TurnButton, *AnalyseButton, *WholeButton,
        *CancelButton, *PromoteButton, *DeleteButton;
    std::vector<QPushButton*> MarkButtons; // !, ?, !!, ??, !?, ?!
    QDoubleSpinBox* Seconds = nullptr;

  protected:
    void closeEvent(QCloseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dropEvent(QDropEvent*) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    QString Text(std::string_view utf8) const;
    QPushButton* Button(std::string_view utf8, void (ReviewWindow::*run)());
    // A step key of the list and the board; false for other keys.
    bool StepKey(int key);
    // Everything shown, after the tree changed.
    void Refresh();
    // What follows the cursor: the board, the row, the comment, the analysis.
    void ShowCursor();
    void ShowScores();
    void ShowMarks();
    void RowChosen(int row);
    void Dragged(int from, int to);
    void CommentEdited();
    void Promote();
    void Delete();
    void Turn();
    void ToggleAnalysis();
    void ChooseFile();
    bool ChooseSaveFile();
    void SaveClicked();
    // Asks to save changes; false when the user cancels what he was doing.
    bool MayDiscard();
    Analyser* Engine();
    void AnalyseCursor();
    void ShowAnalysis(const AnalysisUpdate& update);
    void WholeGameChanged();
    // The lines of an analysis in the board's notation, from the position shown.
    QString LineText(const std::vector<BoardMove>& line) const;

    ReviewTree Moves;
    bool Big5;
    Notation MovesIn; // how the tree and the analysis read moves
    AnalyserFactory MakeAnalyser;
    std::unique_ptr<Analyser> Analysis;
    bool AnalyserTried = false;
    std::unique_ptr<GameAnalysis> WholeRun;
    bool Live = false;
    // The live analysis runs on the position these moves reach.
    bool AnalysisRunning = false;
    std::vector<BoardMove> Analysed;
    bool Filling = false; // the window itself is writing a field
    std::vector<TreeRow> Rows;
    std::optional<int> StartScore; // the start's score from the last whole-game run
    QString FilePath;
};

} // namespace xq::ui
