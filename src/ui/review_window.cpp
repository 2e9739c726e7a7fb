/*
 * Lets a user replay, edit, annotate and analyse one game, with Moves holding the game tree and
 * its cursor. An edit changes Moves first and then calls Refresh, which rebuilds the list and ends
 * in ShowCursor; plain navigation calls ShowCursor alone. While the code itself fills the widgets,
 * Filling keeps their signals from being taken for user input. One analyser, made on first need,
 * serves both the live analysis of the cursor's position and the run over the whole game, and the
 * live one stands back while the run lasts.
 */
#include "review_window.h"

#include "bytes.h"
#include "flow/form_core.h"
#include "flow/texts.h"
#include "qt_ports.h"
#include "records/move_text.h"
#include "records/pgn.h"
#include "records/record_formats.h"
#include "review/move_judgement.h"
#include "review_board.h"
#include "review_chart.h"

#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace xq::ui {

namespace {
// The order of the buttons, too: ShowMarks pairs MarkButtons with this array by index.
constexpr MoveMark MarkOrder[] = {GoodMove, Mistake, Brilliant, Blunder, Interesting, Dubious};
// Live analysis asks for this many lines.
constexpr int LiveLines = 3;
// A line of the panel shows at most this many moves.
constexpr std::size_t ShownPlies = 10;
} // namespace

ReviewWindow::ReviewWindow(GameRecord record, bool big5, AnalyserFactory analysers,
                           QWidget* parent, Notation notation)
    : QWidget(parent, Qt::Window), Moves(std::move(record)), Big5(big5), MovesIn(notation),
      MakeAnalyser(std::move(analysers)) {
    // Closing the window deletes it, so it must be created with new and not be used after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);
    setWindowTitle(Text(texts::ReviewTitle));

    Board = new ReviewBoard(big5, this);
    connect(Board, &ReviewBoard::MoveDragged, this, &ReviewWindow::Dragged);
    Board->installEventFilter(this);

    OpenButton = Button(texts::ReviewOpen, &ReviewWindow::ChooseFile);
    SaveButton = Button(texts::SaveMenu, &ReviewWindow::SaveClicked);
    TurnButton = Button(texts::ReviewTurn, &ReviewWindow::Turn);
    AnalyseButton = Button(texts::ReviewAnalyse, &ReviewWindow::ToggleAnalysis);
    AnalyseButton->setCheckable(true);
    WholeButton = Button(texts::ReviewWholeGame, &ReviewWindow::StartWholeGame);
    CancelButton = Button(texts::Cancel, &ReviewWindow::CancelWholeGame);
    CancelButton->hide();
    Seconds = new QDoubleSpinBox(this);
    Seconds->setRange(0.1, 60);
    Seconds->setSingleStep(0.5);
    Seconds->setDecimals(1);
    Seconds->setValue(1.0);
    Seconds->setSuffix(QStringLiteral(" s"));
    Seconds->setToolTip(Text(texts::ReviewSecondsPerMove));
    auto* commands = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(OpenButton), static_cast<QWidget*>(SaveButton),
                       static_cast<QWidget*>(TurnButton), static_cast<QWidget*>(AnalyseButton),
                       static_cast<QWidget*>(WholeButton), static_cast<QWidget*>(Seconds),
                       static_cast<QWidget*>(CancelButton)})
        commands->addWidget(w);
    commands->addStretch();

    auto* edits = new QHBoxLayout;
    for (MoveMark mark : MarkOrder) {
        auto* b = new QPushButton(QString::fromUtf8(MarkSign(mark).data(),
                                                    static_cast<int>(MarkSign(mark).size())),
                                  this);
        b->setCheckable(true);
        b->setFixedWidth(34);
        // Without focus, a click on the button leaves the arrow keys with the list or the board.
        b->setFocusPolicy(Qt::NoFocus);
        // The click flips the button's own state, but Refresh sets all the buttons again from the
        // mark in the tree.
        connect(b, &QPushButton::clicked, this, [this, mark] {
            Moves.ToggleMark(Moves.Cursor(), mark);
            Refresh();
        });
        MarkButtons.push_back(b);
        edits->addWidget(b);
    }
    PromoteButton = Button(texts::ReviewPromote, &ReviewWindow::Promote);
    DeleteButton = Button(texts::ReviewDelete, &ReviewWindow::Delete);
    edits->addWidget(PromoteButton);
    edits->addWidget(DeleteButton);
    edits->addStretch();

    List = new QListWidget(this);
    List->setFont(SongFont(12));
    // The filter sees the list's keys first, so that the arrows step through the game instead of
    // from row to row.
    List->installEventFilter(this);
    connect(List, &QListWidget::currentRowChanged, this, &ReviewWindow::RowChosen);
    Comment = new QPlainTextEdit(this);
    Comment->setPlaceholderText(Text(texts::ReviewCommentHint));
    Comment->setMaximumHeight(64);
    connect(Comment, &QPlainTextEdit::textChanged, this, &ReviewWindow::CommentEdited);
    Lines = new QLabel(this);
    Lines->setTextFormat(Qt::RichText);
    Lines->setWordWrap(true);
    Lines->setMinimumHeight(72);
    Lines->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    Lines->setFont(SongFont(11));
    Progress = new QProgressBar(this);
    Progress->hide();
    Chart = new ReviewChart(this);
    connect(Chart, &ReviewChart::PlyClicked, this, [this](int ply) {
        TreeSpot spot;
        // Ply 0 is the start, which the tree knows as index -1; ply 1 is the move at index 0. With
        // no branches set, the spot lies on the main line.
        spot.Index = ply - 1;
        GoTo(spot);
    });
    Status = new QLabel(this);
    Status->setWordWrap(true);

    auto* side = new QVBoxLayout;
    side->addLayout(commands);
    side->addLayout(edits);
    side->addWidget(List, 3);
    side->addWidget(Chart, 2);
    side->addWidget(Progress);
    side->addWidget(Comment);
    side->addWidget(Lines);
    side->addWidget(Status);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Board, 3);
    layout->addLayout(side, 2);
    resize(1060, 700);
    // Comes last, because it touches nearly all the widgets made above.
    Refresh();
}

ReviewWindow::~ReviewWindow() {
    // No update may reach a window that is gone: the searches end here.
    WholeRun.reset();
    if (Analysis) Analysis->Stop();
}

QString ReviewWindow::Text(std::string_view utf8) const { return FixedText(utf8, Big5); }

QPushButton* ReviewWindow::Button(std::string_view utf8, void (ReviewWindow::*run)()) {
    auto* b = new QPushButton(Text(utf8), this);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [this, run] { (this->*run)(); });
    return b;
}

void ReviewWindow::Refresh() {
    // Row 0 of the list is the start and row n is Rows[n - 1]. RowChosen and ShowCursor both rely
    // on this shift, so Rows and the list must be filled together.
    Rows = Moves.Rows(MovesIn);
    Filling = true;
    List->clear();
    List->addItem(Text(texts::ReviewStartRow));
    const int blackFirst = Moves.Record().FirstSide == Black ? 1 : 0;
    for (const TreeRow& row : Rows) {
        // With Red first, plies 1, 2 and 3 are in rounds 1, 1 and 2. With Black first they are in
        // rounds 1, 2 and 2, as Black's opening move fills a round alone.
        const int round = (row.Ply + blackFirst + 1) / 2;
        QString text(row.Depth * 4, QChar(' '));
        text += QStringLiteral("%1. ").arg(round);
        if (row.Mover == Black) text += QStringLiteral("… ");
        text += Unicode(ShowText(row.Text, Big5), Big5);
        const std::string_view sign = MarkSign(Moves.MarkOf(row.Spot));
        text += QString::fromUtf8(sign.data(), static_cast<int>(sign.size()));
        // Being given the list as parent, the item adds itself at the end.
        auto* item = new QListWidgetItem(text, List);
        if (row.Depth > 0) item->setForeground(QColor(0x30, 0x50, 0x90));
        // Set after the variation's colour, so that a bad move shows red at any depth.
        if (Moves.MarkOf(row.Spot) == Blunder || Moves.MarkOf(row.Spot) == Mistake)
            item->setForeground(QColor(0xC0, 0x20, 0x20));
    }
    Filling = false;
    ShowScores();
    ShowCursor();
    QString title = Text(texts::ReviewTitle);
    if (!FilePath.isEmpty()) title += QStringLiteral(" - ") + QFileInfo(FilePath).fileName();
    if (Moves.Modified()) title += QStringLiteral(" *");
    setWindowTitle(title);
}

// Brings everything that depends on the cursor up to date without rebuilding the list. Rows must
// already match the tree, so a change to the tree goes through Refresh instead.
void ReviewWindow::ShowCursor() {
    const TreeSpot& here = Moves.Cursor();
    const auto game = Moves.GameAtCursor();
    std::optional<BoardMove> last;
    if (const RecordMove* m = Moves.MoveAt(here)) last = BoardMove{m->From, m->To};
    Board->SetPosition(*game, last);
    Board->SetArrow(std::nullopt);
    // Setting the row and the text below would otherwise fire RowChosen and CommentEdited, the
    // latter writing the text back and marking the game as modified.
    Filling = true;
    int row = 0;
    // Row 0 stands when no row has the cursor's spot, as at the start.
    for (std::size_t i = 0; i < Rows.size(); ++i)
        if (Rows[i].Spot == here) row = static_cast<int>(i) + 1;
    List->setCurrentRow(row);
    const RecordMove* m = Moves.MoveAt(here);
    Comment->setEnabled(m != nullptr);
    Comment->setPlainText(m ? QString::fromStdString(CommentText(m->Comment)) : QString());
    Filling = false;
    ShowMarks();
    // The run marks the main line as it stood: it is not rearranged meanwhile.
    DeleteButton->setEnabled(m != nullptr && !WholeGameRunning());
    PromoteButton->setEnabled(!here.Branches.empty() && !WholeGameRunning());
    ShowScores();
    // A new position: the old lines go, and the analysis starts on it at once.
    // Marks, comments and a promotion leave the position and its analysis be.
    const auto moves = Moves.MovesTo(here);
    // Compares the moves leading here and not the spots, since a promotion changes the spot of a
    // position without changing the position.
    const bool same = moves.size() == Analysed.size() &&
                      std::equal(moves.begin(), moves.end(), Analysed.begin(),
                                 [](const BoardMove& a, const BoardMove& b) {
                                     return a.From == b.From && a.To == b.To;
                                 });
    // Both are needed: after a whole-game run the moves may be the same, yet the live analysis has
    // been stopped and must start again.
    if (same && AnalysisRunning) return;
    Analysed = moves;
    Lines->clear();
    AnalyseCursor();
}

void ReviewWindow::ShowMarks() {
    const MoveMark mark = Moves.MarkOf(Moves.Cursor());
    const bool onMove = Moves.MoveAt(Moves.Cursor()) != nullptr;
    for (std::size_t i = 0; i < MarkButtons.size(); ++i) {
        MarkButtons[i]->setEnabled(onMove);
        // Setting the check in code does not emit clicked, so the mark is not toggled back.
        MarkButtons[i]->setChecked(MarkOrder[i] == mark);
    }
}

void ReviewWindow::ShowScores() {
    const auto& main = Moves.Record().Main.Moves;
    // One entry more than there are moves: index 0 is the start, which has no comment to carry a
    // score and takes StartScore. The move at index 4 has its score at ply 5.
    std::vector<std::optional<int>> scores(main.size() + 1);
    scores[0] = StartScore;
    for (std::size_t i = 0; i < main.size(); ++i) scores[i + 1] = ScoreOfComment(main[i].Comment);
    const TreeSpot& here = Moves.Cursor();
    // The chart covers the main line alone, so inside a variation -1 leaves it without a dot.
    Chart->SetScores(scores, here.Branches.empty() ? here.Index + 1 : -1);
}

// A spot the tree refuses leaves the display as it was.
void ReviewWindow::GoTo(const TreeSpot& spot) {
    if (Moves.GoTo(spot)) ShowCursor();
}

void ReviewWindow::RowChosen(int row) {
    // The list reports row -1 when nothing is current.
    if (Filling || row < 0) return;
    if (row == 0)
        GoTo({});
    else if (static_cast<std::size_t>(row) <= Rows.size())
        GoTo(Rows[static_cast<std::size_t>(row) - 1].Spot);
}

// Returns true for a step key even when there is nowhere left to go, so that the key is used up
// and the list does not act on it as well.
bool ReviewWindow::StepKey(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        if (Moves.Previous()) ShowCursor();
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (Moves.Next()) ShowCursor();
        return true;
    case Qt::Key_Home:
        Moves.Home();
        ShowCursor();
        return true;
    case Qt::Key_End:
        Moves.End();
        ShowCursor();
        return true;
    default:
        return false;
    }
}

void ReviewWindow::keyPressEvent(QKeyEvent* e) {
    if (!StepKey(e->key())) QWidget::keyPressEvent(e);
}

bool ReviewWindow::eventFilter(QObject* watched, QEvent* e) {
    // The comment box is not filtered, so there the arrows move the text cursor.
    if ((watched == List || watched == Board) && e->type() == QEvent::KeyPress)
        return StepKey(static_cast<QKeyEvent*>(e)->key());
    return QWidget::eventFilter(watched, e);
}

void ReviewWindow::Dragged(int from, int to) {
    // After a refusal nothing needs redrawing: the board showed the piece on its old square again
    // as soon as it was dropped.
    if (Moves.Play(from, to)) {
        Status->clear();
        Refresh();
        return;
    }
    const auto game = Moves.GameAtCursor();
    const MoveRefusal why = game->RefusalOf(from, to, Moves.SideToMoveAt(Moves.Cursor()));
    // Play can refuse a move for which RefusalOf finds no reason; a general text is shown then.
    Status->setText(Text(why == MoveRefusal::None ? texts::RefusedNotAMove : RefusalText(why)));
}

// Runs at each change of the text. It does not call Refresh, which would set the text anew and
// lose the place of the typing; the title's star therefore waits for the next Refresh.
void ReviewWindow::CommentEdited() {
    if (Filling) return;
    RecordMove* m = Moves.MoveAt(Moves.Cursor());
    if (!m) return;
    // The score tag is taken from the old comment and put back, since ShowScores reads the main
    // line's scores from the comments and the chart would otherwise lose this point.
    m->Comment = WithScoreTag(RecordComment(Comment->toPlainText().toStdString()),
                              ScoreTagIn(m->Comment));
    Moves.MarkModified();
}

void ReviewWindow::Promote() {
    if (Moves.Promote(Moves.Cursor())) Refresh();
}

void ReviewWindow::Delete() {
    if (Moves.Delete(Moves.Cursor())) Refresh();
}

void ReviewWindow::Turn() { Board->SetTurned(!Board->Turned()); }

// The analyser is asked for just once. If none could be made, later calls do not try again: they
// show the message and return null.
Analyser* ReviewWindow::Engine() {
    if (!Analysis && !AnalyserTried) {
        AnalyserTried = true;
        if (MakeAnalyser) Analysis = MakeAnalyser();
    }
    if (!Analysis) Status->setText(Text(texts::ReviewNoAnalyser));
    return Analysis.get();
}

void ReviewWindow::ToggleAnalysis() { SetLiveAnalysis(AnalyseButton->isChecked()); }

void ReviewWindow::SetLiveAnalysis(bool on) {
    // Engine is not reached when switching off, so that never creates an analyser. When none can
    // be had, Live stays false and the button comes up again.
    Live = on && Engine() != nullptr;
    AnalyseButton->setChecked(Live);
    if (!Live) {
        AnalysisRunning = false;
        // A whole-game run uses the same analyser and must not be stopped from here.
        if (Analysis && !WholeGameRunning()) Analysis->Stop();
        Board->SetArrow(std::nullopt);
        Lines->clear();
        return;
    }
    AnalyseCursor();
}

// The one place where live analysis starts. AnalysisRunning is cleared first, so it is true only
// when a search was really asked for on the cursor's position.
void ReviewWindow::AnalyseCursor() {
    AnalysisRunning = false;
    if (!Live || WholeGameRunning() || !Analysis) return;
    AnalysisRunning = true;
    const auto game = Moves.GameAtCursor();
    Analysis->Analyse(*game, Moves.SideToMoveAt(Moves.Cursor()), LiveLines, 0,
                      [this](const AnalysisUpdate& update) { ShowAnalysis(update); });
}

// Plays the line on a copy of the cursor's position, so the line must belong to that position.
// Each move is written before it is played, as its text depends on the board it is made from.
QString ReviewWindow::LineText(const std::vector<BoardMove>& line) const {
    Position board = *Moves.GameAtCursor();
    QString out;
    for (std::size_t i = 0; i < line.size() && i < ShownPlies; ++i) {
        const BoardMove& m = line[i];
        // A move that cannot be played ends the text, since those after it would be read from a
        // wrong board.
        if (m.From < 0 || m.From >= SquareCount || m.To < 0 || m.To >= SquareCount ||
            board.IsEmpty(m.From))
            break;
        board.FindKings();
        if (!out.isEmpty()) out += QChar(' ');
        out += Unicode(ShowText(ShownMove(board, m.From, m.To, MovesIn), Big5), Big5);
        board.MovePiece(m.From, m.To);
    }
    return out;
}

void ReviewWindow::ShowAnalysis(const AnalysisUpdate& update) {
    QString html;
    // No lines in a final update means there is no move; no lines before that just leaves the
    // panel empty.
    if (update.Lines.empty() && update.Final) html = Text(texts::ReviewNoMove).toHtmlEscaped();
    const std::string mateWord = Text(texts::ReviewMate).toStdString();
    for (std::size_t i = 0; i < update.Lines.size() && i < LiveLines; ++i) {
        const AnalysisLine& line = update.Lines[i];
        const QString score = QString::fromStdString(PawnText(line.ScoreRed, line.MateIn, mateWord));
        // The first line also gives the heading, with its score, depth and speed.
        if (i == 0)
            html += QStringLiteral("<b>%1</b> &nbsp; %2 %3 &nbsp; %4 %5<br>")
                        .arg(score.toHtmlEscaped(), Text(texts::ReviewDepth).toHtmlEscaped())
                        .arg(line.Depth)
                        .arg(update.NodesPerSecond)
                        .arg(Text(texts::ReviewSpeed).toHtmlEscaped());
        // Text from outside the markup is escaped, as the label shows rich text. Score and moves
        // go in with one call, so a percent sign in the first is not taken for a placeholder.
        html += QStringLiteral("%1. <b>%2</b> %3<br>")
                    .arg(line.Rank)
                    .arg(score.toHtmlEscaped(), LineText(line.Line).toHtmlEscaped());
    }
    if (!update.Note.empty())
        html += QStringLiteral("<i>%1</i>")
                    .arg(Translated(QString::fromStdString(update.Note)).toHtmlEscaped());
    Lines->setText(html);
    // An update without a first move leaves the arrow as it is; ShowCursor and switching off
    // remove it.
    if (!update.Lines.empty() && !update.Lines.front().Line.empty())
        Board->SetArrow(update.Lines.front().Line.front());
}

void ReviewWindow::SetSecondsPerMove(double seconds) { Seconds->setValue(seconds); }

void ReviewWindow::StartWholeGame() {
    Analyser* engine = Engine();
    if (!engine) return;
    if (WholeGameRunning()) return;
    engine->Stop(); // the live analysis waits for the run
    // Makes ShowCursor start the live analysis again once the run is over, even if the cursor has
    // not moved.
    AnalysisRunning = false;
    WholeRun = std::make_unique<GameAnalysis>(Moves, *engine, std::string(texts::ReviewBetterMove),
                                              [this] { WholeGameChanged(); });
    Progress->setRange(0, WholeRun->Total());
    Progress->setValue(0);
    Progress->show();
    CancelButton->show();
    WholeButton->setEnabled(false);
    AnalyseButton->setEnabled(false);
    OpenButton->setEnabled(false);
    Status->setText(Text(texts::ReviewBusy));
    // Started after the controls are set, so that a report made at once finds them ready. The run
    // is given milliseconds: 1.5 s becomes 1500.
    WholeRun->Start(static_cast<int>(Seconds->value() * 1000));
}

void ReviewWindow::CancelWholeGame() {
    // The run is kept and the controls stay as they are; WholeGameChanged restores them when it
    // finds the run no longer running.
    if (WholeRun) WholeRun->Cancel();
}

// Called by the run itself, so WholeRun must not be reset in here: that would destroy it during
// its own call. It stays until the next run, another file or the close.
void ReviewWindow::WholeGameChanged() {
    Progress->setValue(WholeRun->Done());
    // Kept here because the start has no move whose comment could hold the score.
    if (!WholeRun->Scores().empty() && WholeRun->Scores().front())
        StartScore = WholeRun->Scores().front();
    if (!WholeRun->Running()) {
        Progress->hide();
        CancelButton->hide();
        WholeButton->setEnabled(true);
        AnalyseButton->setEnabled(true);
        OpenButton->setEnabled(true);
        // A cancelled run stops short of its total, which tells the two endings apart.
        const bool whole = WholeRun->Done() >= WholeRun->Total();
        Status->setText(Text(whole ? texts::ReviewDone : texts::ReviewCancelled) +
                        QString::number(WholeRun->Marked()));
    }
    // Shows the new marks and scores. After the end of a run it also resumes the live analysis, if
    // that is still switched on.
    Refresh();
}

// The file is read and parsed before anything is given up, so a bad file, or a refusal to discard
// the changes, leaves the present game untouched.
bool ReviewWindow::OpenFile(const QString& path) {
    if (WholeGameRunning()) {
        Status->setText(Text(texts::ReviewBusy));
        return false;
    }
    RecordFiles files;
    std::string whyNot;
    const auto bytes = files.Read(path.toStdString(), RecordFileLimit, whyNot);
    // A file of many games opens at its first, the others not read.
    RecordsRead read;
    if (bytes) read = RecordList(*bytes).Read(0);
    if (!bytes || !read.Ok()) {
        const QString why = bytes ? QString::fromStdString(read.Fault.empty() ? "?" : read.Fault)
                                  : QString::fromStdString(whyNot);
        Status->setText(Text(texts::ReviewOpenFailed) + QFileInfo(path).fileName() + ": " + why);
        return false;
    }
    if (!MayDiscard()) return false;
    // The search and the run end before Moves is replaced, since both work on the old game and
    // their reports would be shown against the new one.
    if (Analysis) Analysis->Stop();
    // Two games at their start have the same empty list of moves, even from different positions.
    // Left true, this would make ShowCursor take the new game for the old one and not analyse it.
    AnalysisRunning = false;
    WholeRun.reset();
    StartScore.reset();
    Moves = ReviewTree(std::move(read.Games.front()));
    FilePath = path;
    Status->clear();
    Refresh();
    return true;
}

bool ReviewWindow::SaveTo(const QString& path) {
    RecordFiles files;
    std::string whyNot;
    if (!files.Write(path.toStdString(), WritePgn(Moves.Record()), whyNot)) {
        Status->setText(Text(texts::ReviewSaveFailed) + QString::fromStdString(whyNot));
        return false;
    }
    // Reached only after a successful write, so a failed one keeps the star and the question about
    // unsaved changes.
    Moves.MarkSaved();
    FilePath = path;
    Refresh();
    return true;
}

void ReviewWindow::ChooseFile() {
    const QString path = QFileDialog::getOpenFileName(this, Text(texts::ReviewOpen), QString(),
                                                      Text(texts::ReviewFilter));
    if (!path.isEmpty()) OpenFile(path);
}

void ReviewWindow::SaveClicked() { ChooseSaveFile(); }

// False when the dialog is cancelled or the write fails. MayDiscard passes this on, so a save that
// did not happen also stops the close or the opening that asked for it.
bool ReviewWindow::ChooseSaveFile() {
    QString path = QFileDialog::getSaveFileName(this, Text(texts::SaveMenu), FilePath,
                                                Text(texts::ReviewSaveFilter));
    if (path.isEmpty()) return false;
    // PGN is what SaveTo writes, so the name must end that way: "game.txt" becomes "game.txt.pgn",
    // while "GAME.PGN" stays.
    if (!path.endsWith(QStringLiteral(".pgn"), Qt::CaseInsensitive)) path += QStringLiteral(".pgn");
    return SaveTo(path);
}

// True when the present game may be given up: it has no changes, they were just saved, or the user
// lets them go.
bool ReviewWindow::MayDiscard() {
    if (!Moves.Modified()) return true;
    const auto answer = QMessageBox::question(
        this, Text(texts::ReviewTitle), Text(texts::ReviewUnsaved),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Cancel) return false;
    if (answer == QMessageBox::Save) return ChooseSaveFile();
    return true;
}

void ReviewWindow::closeEvent(QCloseEvent* e) {
    if (!MayDiscard()) {
        e->ignore();
        return;
    }
    // The searches end only once the close is certain; had the user cancelled, they would have
    // gone on.
    WholeRun.reset();
    if (Analysis) Analysis->Stop();
    Live = false;
    e->accept();
}

void ReviewWindow::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls() && e->mimeData()->urls().front().isLocalFile())
        e->acceptProposedAction();
}

void ReviewWindow::dropEvent(QDropEvent* e) {
    const auto urls = e->mimeData()->urls();
    // Of several files dropped together, the first is opened and the others are ignored. OpenFile
    // itself asks about unsaved changes.
    if (!urls.isEmpty() && urls.front().isLocalFile()) OpenFile(urls.front().toLocalFile());
}

} // namespace xq::ui
