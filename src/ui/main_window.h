#pragma once
// The frameless main window: its own title bar and frame, the board, the chat
// pane and the three pages, all rendering the form's model.
#include "flow/chess_form.h"
#include "review_window.h"
#include "window_options.h"

#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <memory>

class QComboBox;
class QListWidget;
class QMenu;
class QSizeGrip;
class QStackedWidget;

namespace xq::ui {

class AboutView;
class BoardView;
class ChatView;
class EffectPlayer;
class GradientLabel;
class HelpWindow;
class MidiMusic;
class MoveListWindow;
class ZoomStyle;
class QtDialogs;
class QtMeasure;
class RecordFiles;
class SystemClipboard;
class QtTransport;
class TWaitingForm;
class TrayAttention;
class TrayIcon;

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    // `hinter`, when given, searches the hints ("提示") and outlives the window.
    MainWindow(Settings settings, Environment environment, Thinker& engine,
               Analyser* hinter = nullptr);
    ~MainWindow() override;
    TChessForm& Form() { return *Logic; }
    QtTransport& Network() { return *NetPort; }
    TWaitingForm& Waiting() { return *WaitingPort; }
    // Opens the window in a network role, as if chosen in the mode dialog, as
    // soon as the start-up preparation has finished (the form waits for it).
    void OpenInRole(ModeAnswer mode, std::optional<std::string> address);
    BoardView& Board() { return *BoardPanel; }
    TrayIcon& Tray() { return *TrayPort; }
    QtDialogs& DialogsPort() { return *DialogPort; }

    // Minimising hides the window in the tray, where the desktop has one.
    void MinimiseWindow();
    // The tray's double click and "最大化".
    void RestoreFromTray();
    // Renders the model after every event.
    void Sync();
    // F1 and "?": the help window, made at its first use.
    void ShowHelp();
    // "翻转棋盘" and F2: the board turned for the viewer, or back.
    void TurnBoard();
    // "着法列表" and F3: the game's moves beside the window.
    void ShowMoveList();
    MoveListWindow* MoveList() { return Moves; }
    // The engine the review windows analyse with.
    void SetAnalysers(AnalyserFactory analysers) { Analysers = std::move(analysers); }
    // The settings as the form keeps them (chess.ini's, changed by "设置").
    const Settings& Config() const;
    // "复盘": a review window on a copy of what the board shows; null when the
    // form refuses (it says why).
    ReviewWindow* OpenReview();
    // A review window on a record file; it says why when it cannot read it.
    ReviewWindow* OpenReviewFile(const QString& path);
    const std::vector<QPointer<ReviewWindow>>& Reviews() const { return ReviewWindows; }
    // The window's size over its design size, and where the design's origin lies.
    double Scale() const { return Zoom; }
    QPoint ContentOrigin() const { return Origin; }
    const WindowOptions& Options() const { return Kept; }
    void SetPieceLook(int look);
    // The settings dialog closed with OK: its piece look and language.
    void ApplyViewAnswer();

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void changeEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dropEvent(QDropEvent*) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void BuildPlayPage(QWidget* page);
    void BuildStudyPage(QWidget* page);
    void BuildAboutPage(QWidget* page);
    void ShowPage(int index);
    void SyncStudyPage();
    GradientLabel* Command(std::string_view utf8, QWidget* parent, int x, int y,
                           void (TChessForm::*handler)());
    QString Shown(std::string_view utf8) const;
    // One line under the chat box: it holds no more.
    void ShowTalkLimit();
    // Remembers where every widget of the design sits and its font, then
    // places them all for the window's present size.
    void RecordLayout();
    void ApplyScale();
    QRect Scaled(const QRect& design) const;

    // A widget at its design place, with its design font.
    struct Placed {
        QPointer<QWidget> Widget;
        QRect Design;
        QFont Font;
        bool SizedByFont; // the gradient labels fit themselves to their text
    };
    std::vector<Placed> Layout;
    double Zoom = 1;
    QPoint Origin;
    bool LaidOut = false;
    WindowOptions Kept;
    std::filesystem::path SettingsPath;
    QSizeGrip* Grip = nullptr;
    MoveListWindow* Moves = nullptr;
    Notation MovesIn = Notation::Chinese;
    // Scroll bars and the combo's arrow at the window's zoom; made when first needed.
    ZoomStyle* Zoomer = nullptr;
    void ZoomControls();
    AnalyserFactory Analysers;
    std::vector<QPointer<ReviewWindow>> ReviewWindows;
    ReviewWindow* NewReview(GameRecord record);

    bool Big5;
    std::unique_ptr<QtDialogs> DialogPort;
    std::unique_ptr<QtMeasure> MeasurePort;
    std::unique_ptr<RecordFiles> FilesPort;
    std::unique_ptr<SystemClipboard> ClipPort;
    std::unique_ptr<QtTransport> NetPort;
    std::unique_ptr<TWaitingForm> WaitingPort;
    std::unique_ptr<EffectPlayer> SoundPort;
    std::unique_ptr<MidiMusic> MusicPort;
    std::unique_ptr<TrayIcon> TrayPort;
    std::unique_ptr<TrayAttention> AttentionPort;
    std::unique_ptr<TChessForm> Logic;

    BoardView* BoardPanel = nullptr;
    ChatView* Chat = nullptr;
    QComboBox* TalkCombo = nullptr;
    QStackedWidget* Pages = nullptr;
    std::vector<GradientLabel*> PageTabs;
    GradientLabel *NewLabel, *DrawLabel, *SetLabel, *RepentLabel, *FailLabel, *EndLabel;
    GradientLabel *NextLabel, *BackLabel, *ReadLabel, *XuanShuLabel;
    GradientLabel* TiShiLabel = nullptr;
    GradientLabel *MyLabel, *EnemyLabel, *VsLabel;
    GradientLabel *MyTimeLabel1, *EnemyTimeLabel1, *MyBuFaLabel1, *EnemyBuFaLabel1;
    QWidget* EyeAni = nullptr;
    QWidget* ControlBox = nullptr;
    QWidget* IPLabel = nullptr;
    QListWidget* QiJuListBox = nullptr;
    AboutView* About = nullptr;
    QMenu* BookPopupMenu = nullptr;
    HelpWindow* Help = nullptr;
    std::vector<std::string> ShownListItems;
    // The research room's timer: the book's reply and a replay's second ply.
    QTimer QiJuTimer;
    QTimer ChessTimer;
    bool Moving = false;
    QPoint MoveOffset;
};

} // namespace xq::ui
