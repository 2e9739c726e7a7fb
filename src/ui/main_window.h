#pragma once
// The frameless main window: its own title bar and frame, the board, the chat
// pane and the three pages, all rendering the form's model.
#include "flow/chess_form.h"

#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <memory>

class QComboBox;
class QListWidget;
class QStackedWidget;
class QTextBrowser;

namespace xq::ui {

class BoardView;
class ChatView;
class GradientLabel;
class QtDialogs;
class QtMeasure;
class QtTransport;
class SilentSound;
class TWaitingForm;

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    MainWindow(Settings settings, Environment environment, Thinker& engine);
    ~MainWindow() override;
    TChessForm& Form() { return *Logic; }
    QtTransport& Network() { return *NetPort; }
    TWaitingForm& Waiting() { return *WaitingPort; }
    // Opens the window in a network role, as if chosen in the mode dialog, as
    // soon as the start-up preparation has finished.
    void OpenInRole(ModeAnswer mode, std::optional<std::string> address);
    BoardView& Board() { return *BoardPanel; }
    // Renders the model after every event.
    void Sync();

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void closeEvent(QCloseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void BuildPlayPage(QWidget* page);
    void BuildStudyPage(QWidget* page);
    void BuildAboutPage(QWidget* page);
    void ShowPage(int index);
    GradientLabel* Command(std::string_view utf8, QWidget* parent, int x, int y,
                           void (TChessForm::*handler)());
    QString Shown(std::string_view utf8) const;

    bool Big5;
    std::unique_ptr<QtDialogs> DialogPort;
    std::unique_ptr<QtMeasure> MeasurePort;
    std::unique_ptr<SilentSound> SoundPort;
    std::unique_ptr<QtTransport> NetPort;
    std::unique_ptr<TWaitingForm> WaitingPort;
    std::unique_ptr<TChessForm> Logic;

    BoardView* BoardPanel = nullptr;
    ChatView* Chat = nullptr;
    QComboBox* TalkCombo = nullptr;
    QStackedWidget* Pages = nullptr;
    std::vector<GradientLabel*> PageTabs;
    GradientLabel *NewLabel, *DrawLabel, *SetLabel, *RepentLabel, *FailLabel, *EndLabel;
    GradientLabel *NextLabel, *BackLabel, *ReadLabel, *XuanShuLabel;
    GradientLabel *MyLabel, *EnemyLabel, *VsLabel;
    GradientLabel *MyTimeLabel1, *EnemyTimeLabel1, *MyBuFaLabel1, *EnemyBuFaLabel1;
    QWidget* EyeAni = nullptr;
    QWidget* ControlBox = nullptr;
    QWidget* IPLabel = nullptr;
    QListWidget* QiJuListBox = nullptr;
    QTextBrowser* AboutText = nullptr;
    QTimer ChessTimer;
    bool Moving = false;
    QPoint MoveOffset;
};

} // namespace xq::ui
