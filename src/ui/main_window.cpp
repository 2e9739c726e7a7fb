#include "main_window.h"

#include "about_view.h"
#include "art.h"
#include "board_view.h"
#include "bytes.h"
#include "chat_view.h"
#include "effect_player.h"
#include "flow/texts.h"
#include "gradient_label.h"
#include "help_file.h"
#include "help_window.h"
#include "move_list.h"
#include "music_player.h"
#include "qt_ports.h"
#include "qt_transport.h"
#include "set_form.h"
#include "translation.h"
#include "tray_icon.h"
#include "waiting_form.h"
#include "zoom_style.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QWindow>

#include <cmath>

namespace xq::ui {

namespace {

constexpr int WindowWidth = DesignWidth;
constexpr int WindowHeight = DesignHeight;
// A press this close to the window's edge resizes it.
constexpr int ResizeBand = 5;
constexpr int TitleHeight = 49;
constexpr int BottomHeight = 12;

QColor LabelColour(LabelColor c) {
    switch (c) {
    case LabelColor::RedText:
        return QColor(0xD0, 0x00, 0x00);
    case LabelColor::GreenText:
        return QColor(0x00, 0x90, 0x00);
    default:
        return QColor(0x10, 0x20, 0x70);
    }
}

// A small frame button drawn by us: help, minimise or close.
class FrameButton : public QToolButton {
  public:
    FrameButton(QChar glyph, QWidget* parent) : QToolButton(parent), Glyph(glyph) {
        setFixedSize(17, 19);
        setCursor(Qt::PointingHandCursor);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Drawn at the design's 17 x 19 and scaled with the window.
        p.scale(width() / 17.0, height() / 19.0);
        QLinearGradient g(0, 0, 0, 19);
        g.setColorAt(0, underMouse() ? QColor(0xF0, 0x90, 0x60) : QColor(0xE8, 0xD0, 0xA0));
        g.setColorAt(1, underMouse() ? QColor(0xB0, 0x30, 0x10) : QColor(0x90, 0x60, 0x30));
        p.setBrush(g);
        p.setPen(QColor(0x40, 0x20, 0x08));
        p.drawRoundedRect(QRect(0, 0, 16, 18), 3, 3);
        p.setPen(QPen(Qt::white, 1.6));
        p.setFont(SansFont(8, true));
        p.drawText(QRect(0, 0, 17, 19), Qt::AlignCenter, Glyph);
    }

  private:
    QChar Glyph;
};

// The eye beside the name of the side to move, drawn at any size.
class TurnMarker : public QWidget {
  public:
    explicit TurnMarker(QWidget* parent) : QWidget(parent) {
        resize(33, 33);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.scale(width() / 33.0, height() / 33.0);
        PaintTurnMarker(p);
    }
};

} // namespace

MainWindow::MainWindow(Settings settings, Environment environment, Thinker& engine,
                       Analyser* hinter)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Window), Big5(environment.Big5Display) {
    SettingsPath = environment.SettingsPath;
    MovesIn = environment.Moves;
    Kept = ReadWindowOptions(SettingsPath);
    DialogPort = std::make_unique<QtDialogs>(this, Big5);
    MeasurePort = std::make_unique<QtMeasure>(Big5);
    FilesPort = std::make_unique<RecordFiles>();
    ClipPort = std::make_unique<SystemClipboard>();
    SoundPort = std::make_unique<EffectPlayer>();
    // The music lies beside the program, as its settings file does.
    MusicPort = std::make_unique<MidiMusic>(
        (QCoreApplication::applicationDirPath() + "/mid.mid").toStdString());
    TrayPort = std::make_unique<TrayIcon>(
        Shown(texts::Title) + QLatin1Char('\n') + Shown(texts::TrayNote), Big5);
    TrayPort->OnRestore = [this] { RestoreFromTray(); };
    TrayPort->OnQuit = [this] {
        Logic->FormClose();
        QWidget::close();
    };
    AttentionPort = std::make_unique<TrayAttention>(*TrayPort, *this);
    NetPort = std::make_unique<QtTransport>(Big5);
    // The flow's texts are looked up part by part as it composes them, so that a
    // line made of a fixed text and a name reads in the window's language too.
    if (!environment.Translate)
        environment.Translate = [](std::string_view utf8) {
            return Translated(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())))
                .toStdString();
        };
    WaitingPort = std::make_unique<TWaitingForm>(this, Big5);
    Logic = std::make_unique<TChessForm>(FormPorts{.Dialog = DialogPort.get(),
                                                   .Sounds = SoundPort.get(),
                                                   .Measure = MeasurePort.get(),
                                                   .Engine = &engine,
                                                   .Net = NetPort.get(),
                                                   .Waiting = WaitingPort.get(),
                                                   .MusicPlayer = MusicPort.get(),
                                                   .Tray = AttentionPort.get(),
                                                   .Disk = FilesPort.get(),
                                                   .Clip = ClipPort.get(),
                                                   .Hinter = hinter},
                                         settings, std::move(environment));
    // Socket events and the connecting dialog's Esc change the form: show it.
    NetPort->SetAfterEvent([this] { Sync(); });
    WaitingPort->SetAfterClose([this] { Sync(); });
    // From the design size up to the whole screen; the content keeps its proportions.
    setMinimumSize(WindowWidth, WindowHeight);
    setAcceptDrops(true);
    setWindowTitle(Unicode(Logic->Controls().Caption, Big5));
    setWindowIcon(AppIcon(32));

    auto* help = new FrameButton('?', this);
    auto* minimise = new FrameButton('_', this);
    auto* close = new FrameButton(QChar(0x00D7), this);
    help->move(WindowWidth - 60, 15);
    minimise->move(WindowWidth - 41, 15);
    close->move(WindowWidth - 22, 15);
    help->setToolTip(Shown(texts::HelpTip));
    minimise->setToolTip(Shown(texts::MinimiseTip));
    close->setToolTip(Shown(texts::CloseTip));
    connect(help, &QToolButton::clicked, this, [this] { ShowHelp(); });
    connect(minimise, &QToolButton::clicked, this, [this] { MinimiseWindow(); });
    connect(close, &QToolButton::clicked, this, [this] {
        Logic->CloseImageClick();
        if (Logic->Controls().Closed) QWidget::close();
    });

    // The control box closes the window at a double click, without asking.
    auto* controlBox = new QLabel(this);
    controlBox->setPixmap(AppIcon(21));
    controlBox->setGeometry(8, 14, 24, 21);
    controlBox->setToolTip(Shown(texts::CloseTip));
    controlBox->installEventFilter(this);
    ControlBox = controlBox;

    BoardPanel = new BoardView(*Logic, Big5, this);
    BoardPanel->move(16, 66);
    connect(BoardPanel, &BoardView::Changed, this, &MainWindow::Sync);
    connect(BoardPanel, &BoardView::TurnRequested, this, &MainWindow::TurnBoard);
    connect(BoardPanel, &BoardView::MoveListRequested, this, &MainWindow::ShowMoveList);
    connect(BoardPanel, &BoardView::ReviewRequested, this, [this] { OpenReview(); });
    SetPieceLook(Kept.PieceLook);

    TalkCombo = new QComboBox(this);
    TalkCombo->setEditable(true);
    TalkCombo->setGeometry(520, 72, 265, 24);
    TalkCombo->lineEdit()->setMaxLength(100);
    TalkCombo->setToolTip(Shown(texts::TalkTip));
    for (std::string_view phrase : texts::TalkPhrases) TalkCombo->addItem(Shown(phrase));
    TalkCombo->setCurrentIndex(-1);
    TalkCombo->setInsertPolicy(QComboBox::NoInsert);
    TalkCombo->lineEdit()->installEventFilter(this);
    connect(TalkCombo->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        Logic->TalkComboKeyDown(Bytes(TalkCombo->currentText(), Big5));
        TalkCombo->setEditText(QString());
        Sync();
    });
    connect(TalkCombo, &QComboBox::activated, this, [this](int) {
        Logic->TalkComboClick(Bytes(TalkCombo->currentText(), Big5));
        // Sent: the phrase leaves the box, as a typed line does.
        TalkCombo->setCurrentIndex(-1);
        TalkCombo->setEditText(QString());
        Sync();
    });
    // Typing or pasting up to the limit says where the limit is.
    connect(TalkCombo->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.size() >= TalkCombo->lineEdit()->maxLength()) ShowTalkLimit();
    });

    Chat = new ChatView(Logic->Chat(), Big5, this, [this](int choice) {
        Logic->ChooseAlternative(choice);
        Sync();
    });
    Chat->setGeometry(520, 104, 265, 257);

    // The page control: flat tabs over three pages.
    const std::string_view tabNames[] = {texts::PagePlay, texts::PageStudy, texts::PageAbout};
    for (int i = 0; i < 3; ++i) {
        auto* tab = new GradientLabel(Shown(tabNames[i]), SongFont(10, true), true, this);
        tab->move(524 + i * 62, 376);
        connect(tab, &GradientLabel::Clicked, this, [this, i] { ShowPage(i); });
        PageTabs.push_back(tab);
    }
    Pages = new QStackedWidget(this);
    Pages->setGeometry(520, 400, 265, 257);
    Pages->setObjectName("pages");
    Pages->setStyleSheet(
        "#pages { background: rgba(255, 248, 228, 170); border: 1px solid #7a4e1e; }");
    for (int i = 0; i < 3; ++i) Pages->addWidget(new QWidget);
    BuildPlayPage(Pages->widget(0));
    BuildStudyPage(Pages->widget(1));
    BuildAboutPage(Pages->widget(2));
    ShowPage(0);

    ChessTimer.setInterval(100);
    connect(&ChessTimer, &QTimer::timeout, this, [this] {
        Logic->ChessTimerTimer();
        About->Step();
        Sync();
    });
    ChessTimer.start();
    QiJuTimer.setInterval(1000);
    connect(&QiJuTimer, &QTimer::timeout, this, [this] {
        Logic->QiJuTimerTimer();
        Sync();
    });

    // Up and Down step the research room's record whatever has the focus in
    // the window: the list, the chat box, the chat pane after its choice
    // buttons were pressed, the board.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

    // A corner to pull: the window has no frame of the desktop's.
    Grip = new QSizeGrip(this);
    Grip->resize(12, 12);
    RecordLayout();
    resize(Kept.Width, Kept.Height);
    ApplyScale();

    // Every event of the form shows at once, a thinker's or a peer's as well.
    Logic->OnChanged([this] { Sync(); });
    Logic->FormCreate();
    Sync();
}

void MainWindow::RecordLayout() {
    // The widgets the design places by hand: the window's own, and those of the
    // pages and the about view. The board, the chat pane and the turn marker
    // scale themselves; composite widgets (lists, boxes) lay out their insides.
    std::vector<QWidget*> containers{this, Pages->widget(0), Pages->widget(1), About};
    for (QWidget* container : containers) {
        for (QObject* child : container->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (!w || w->isWindow() || w == Grip || w == BoardPanel || w == EyeAni) continue;
            // A widget only moved takes its size from its contents when first shown: now.
            if (!w->testAttribute(Qt::WA_Resized)) w->adjustSize();
            Layout.push_back(
                {w, w->geometry(), w->font(), qobject_cast<GradientLabel*>(w) != nullptr});
            // Fixed sizes are the design's; the scale sets them from now on.
            w->setMinimumSize(0, 0);
            w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
    }
}

QRect MainWindow::Scaled(const QRect& design) const {
    auto at = [this](int v) { return static_cast<int>(std::lround(v * Zoom)); };
    return {at(design.x()), at(design.y()), at(design.x() + design.width()) - at(design.x()),
            at(design.y() + design.height()) - at(design.y())};
}

void MainWindow::ApplyScale() {
    // The largest copy of the design that fits, centred; what is left over is frame.
    const double zoom =
        std::max(1.0, std::min(width() / double(WindowWidth), height() / double(WindowHeight)));
    const QPoint origin((width() - static_cast<int>(std::lround(WindowWidth * zoom))) / 2,
                        (height() - static_cast<int>(std::lround(WindowHeight * zoom))) / 2);
    Grip->move(width() - Grip->width(), height() - Grip->height());
    Grip->raise();
    if (LaidOut && zoom == Zoom && origin == Origin) return;
    LaidOut = true;
    Zoom = zoom;
    Origin = origin;
    for (const Placed& placed : Layout) {
        QWidget* w = placed.Widget;
        if (!w) continue;
        const QFont font = ScaledFont(placed.Font, Zoom);
        if (w->font() != font) w->setFont(font);
        // The window's own children move with the centred content; page children
        // sit in their page, which moved already.
        const QPoint shift = w->parentWidget() == this ? Origin : QPoint();
        const QRect r = Scaled(placed.Design).translated(shift);
        if (placed.SizedByFont)
            w->move(r.topLeft());
        else
            w->setGeometry(r);
    }
    BoardPanel->SetScale(Zoom);
    BoardPanel->move(Origin + Scaled(QRect(16, 66, 1, 1)).topLeft());
    Chat->SetScale(Zoom);
    ZoomControls();
    if (auto* picture = qobject_cast<QLabel*>(ControlBox))
        picture->setPixmap(Zoom == 1 ? AppIcon(21) : [this] {
            QPixmap icon = AppIcon(static_cast<int>(std::ceil(21 * Zoom * devicePixelRatioF())));
            icon.setDevicePixelRatio(devicePixelRatioF());
            return icon;
        }());
    EyeAni->resize(Scaled(QRect(0, 0, 33, 33)).size());
    // The list's rows and scroll range follow the font.
    ShownListItems.clear();
    Sync();
    update();
}

void MainWindow::ZoomControls() {
    // Made once the window is larger than its design, after every widget it
    // serves, so that it is gone only after them.
    if (!Zoomer) {
        if (Zoom == 1) return;
        Zoomer = new ZoomStyle;
        Zoomer->setParent(this);
    }
    if (Zoomer->ZoomNow() == Zoom) return;
    Zoomer->SetZoom(Zoom);
    QAbstractScrollArea* areas[] = {Chat, QiJuListBox};
    for (QAbstractScrollArea* area : areas) {
        for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
            bar->setStyle(Zoomer);
            bar->updateGeometry();
        }
        // The area places its bars again at their new width.
        area->setStyle(Zoomer);
    }
    TalkCombo->setStyle(Zoomer);
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (!Layout.empty()) ApplyScale();
}

void MainWindow::TurnBoard() {
    BoardPanel->SetTurned(!BoardPanel->Turned());
}

void MainWindow::ShowMoveList() {
    if (!Moves) Moves = new MoveListWindow(Big5, this, MovesIn);
    Moves->Show(Logic->Board());
}

void MainWindow::SetPieceLook(int look) {
    Kept.PieceLook = look == 1 ? 1 : 0;
    BoardPanel->SetLook(static_cast<PieceLook>(Kept.PieceLook));
    DialogPort->SettingsDialog().SetViewChoice({Kept.PieceLook, static_cast<int>(Kept.Texts)});
}

void MainWindow::ApplyViewAnswer() {
    const auto answer = DialogPort->SettingsDialog().TakeViewAnswer();
    if (!answer) return;
    // The language is read at start-up, before any text is shown: it is kept
    // for the next start.
    Kept.Texts = static_cast<Language>(std::clamp(answer->Language, 0, 2));
    SetPieceLook(answer->PieceLook);
}

MainWindow::~MainWindow() = default;

const Settings& MainWindow::Config() const {
    return Logic->Config();
}

void MainWindow::OpenInRole(ModeAnswer mode, std::optional<std::string> address) {
    // The form takes the role itself once its start-up preparation has ended.
    Logic->OpenInRole(mode, std::move(address));
}

QString MainWindow::Shown(std::string_view utf8) const {
    return FixedText(utf8, Big5);
}

GradientLabel* MainWindow::Command(std::string_view utf8, QWidget* parent, int x, int y,
                                   void (TChessForm::*handler)()) {
    auto* label = new GradientLabel(Shown(utf8), SongFont(13, true), true, parent);
    label->move(x, y);
    if (handler)
        connect(label, &GradientLabel::Clicked, this, [this, handler] {
            (Logic.get()->*handler)();
            Sync();
        });
    return label;
}

void MainWindow::BuildPlayPage(QWidget* page) {
    NewLabel = Command(texts::NewGame, page, 22, 8, &TChessForm::NewLabelClick);
    DrawLabel = Command(texts::Draw, page, 111, 8, &TChessForm::DrawLabelClick);
    SetLabel = Command(texts::Settings, page, 192, 8, &TChessForm::SetLabelClick);
    // The dialog carries the window's own choices too; they apply once it closed with OK.
    connect(SetLabel, &GradientLabel::Clicked, this, [this] { ApplyViewAnswer(); });
    RepentLabel = Command(texts::Repent, page, 21, 40, &TChessForm::RepentLabelClick);
    FailLabel = Command(texts::Resign, page, 111, 40, &TChessForm::FailLabelClick);
    EndLabel = Command(texts::End, page, 192, 40, &TChessForm::EndLabelClick);
    // The right-hand column has room for two characters; a longer caption in
    // another language is set smaller rather than run into the panel's edge.
    SetLabel->KeepInsideParent();
    EndLabel->KeepInsideParent();
    auto* dashes = new QLabel(QString(44, '-'), page);
    dashes->move(0, 64);
    dashes->setStyleSheet("color: #7a4e1e;");
    EyeAni = new TurnMarker(page);
    MyLabel = new GradientLabel(QString(), SongFont(11, true), false, page);
    MyLabel->move(19, 110);
    VsLabel = new GradientLabel("VS", SansFont(11, true), false, page);
    VsLabel->move(VsLabelLeft, VsLabelTop);
    EnemyLabel = new GradientLabel(QString(), SongFont(11, true), false, page);
    EnemyLabel->move(141, 110);
    // "计算机(中级)" and a long network name must not run off the panel.
    EnemyLabel->KeepInsideParent();
    MyTimeLabel1 = new GradientLabel(QString(), SansFont(8, true), false, page);
    MyTimeLabel1->move(8, 150);
    MyBuFaLabel1 = new GradientLabel("0", SansFont(8, true), false, page);
    MyBuFaLabel1->move(89, 151);
    EnemyTimeLabel1 = new GradientLabel(QString(), SansFont(8, true), false, page);
    EnemyTimeLabel1->move(137, 151);
    EnemyBuFaLabel1 = new GradientLabel("0", SansFont(8, true), false, page);
    EnemyBuFaLabel1->move(224, 153);
    // Below the clocks, in the middle column: asked for on one's own turn.
    TiShiLabel = Command(texts::TiShi, page, 111, 182, &TChessForm::TiShiClick);
    TiShiLabel->setObjectName("TiShiLabel");
    auto* ip = new QLabel(page);
    ip->setGeometry(8, 216, 233, 20);
    ip->setFont(SongFont(9));
    IPLabel = ip;
}

void MainWindow::BuildStudyPage(QWidget* page) {
    NextLabel = Command(texts::Next, page, 14, 8, &TChessForm::NextLabelClick);
    BackLabel = Command(texts::Back, page, 84, 8, &TChessForm::BackLabelClick);
    ReadLabel = Command(texts::Read, page, 14, 40, &TChessForm::ReadLabelClick);
    XuanShuLabel = Command(texts::ChooseBook, page, 154, 8, &TChessForm::XuanShuLabelClick);
    QiJuListBox = new QListWidget(page);
    QiJuListBox->setGeometry(8, 76, 249, 172);
    // The list is measured in the chat font; it shows in the same one.
    QiJuListBox->setFont(SongFont(8));
    QiJuListBox->setUniformItemSizes(true);
    QiJuListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QiJuListBox->installEventFilter(this);
    connect(QiJuListBox, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        Logic->QiJuListBoxDblClick(QiJuListBox->row(item));
        Sync();
    });

    BookPopupMenu = new QMenu(this);
    auto* group = new QActionGroup(BookPopupMenu);
    group->setExclusive(true);
    const auto& captions = Logic->Controls().BookMenuItems;
    for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
        QAction* item =
            BookPopupMenu->addAction(Unicode(captions[static_cast<std::size_t>(i)], Big5));
        item->setObjectName(QString("Book%1").arg(i + 1));
        item->setCheckable(true);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, i] {
            Logic->BookClick(i + 1);
            Sync();
        });
    }
    DialogPort->SetBookMenu(
        [this] { BookPopupMenu->popup(XuanShuLabel->mapToGlobal(QPoint(15, 15))); });
}

void MainWindow::SyncStudyPage() {
    const FormControls& c = Logic->Controls();
    const auto actions = BookPopupMenu->actions();
    for (int i = 0; i < actions.size(); ++i) actions[i]->setChecked(i + 1 == c.BookChecked);
    if (c.QiJuListItems != ShownListItems) {
        ShownListItems = c.QiJuListItems;
        QiJuListBox->clear();
        const int rowHeight = QiJuListBox->fontMetrics().height() + 2;
        for (const std::string& entry : ShownListItems) {
            auto* item = new QListWidgetItem(Unicode(entry, Big5), QiJuListBox);
            // The widest entry and 40 pixels set the horizontal scroll range.
            item->setSizeHint(
                QSize(static_cast<int>(std::lround(c.QiJuListScrollWidth * Zoom)), rowHeight));
        }
    }
    QiJuListBox->setEnabled(c.XuanShuLabel.Enabled);
    if (c.QiJuTimerEnabled && !QiJuTimer.isActive())
        QiJuTimer.start();
    else if (!c.QiJuTimerEnabled && QiJuTimer.isActive())
        QiJuTimer.stop();
}

void MainWindow::BuildAboutPage(QWidget* page) {
    About = new AboutView(
        Big5, [](const QUrl& url) { QDesktopServices::openUrl(url); }, page);
}

void MainWindow::ShowPage(int index) {
    const bool shown = Pages->currentIndex() != index || !Pages->isVisible();
    Pages->setCurrentIndex(index);
    if (index == 1 && shown && Logic) {
        Logic->TabSheet2Show();
        Sync();
    }
    for (int i = 0; i < static_cast<int>(PageTabs.size()); ++i)
        PageTabs[i]->SetColour(i == index ? QColor(0xB0, 0x10, 0x10) : QColor(0x40, 0x30, 0x20));
}

void MainWindow::Sync() {
    const FormControls& c = Logic->Controls();
    auto apply = [&](GradientLabel* w, const LabelState& s) {
        w->SetText(Unicode(s.Caption, Big5));
        w->setEnabled(s.Enabled);
        w->setVisible(s.Visible);
        w->SetColour(LabelColour(s.Color));
    };
    apply(NewLabel, c.NewLabel);
    apply(DrawLabel, c.DrawLabel);
    apply(SetLabel, c.SetLabel);
    apply(RepentLabel, c.RepentLabel);
    apply(FailLabel, c.FailLabel);
    apply(EndLabel, c.EndLabel);
    apply(NextLabel, c.NextLabel);
    apply(BackLabel, c.BackLabel);
    apply(ReadLabel, c.ReadLabel);
    apply(XuanShuLabel, c.XuanShuLabel);
    apply(TiShiLabel, c.TiShiLabel);
    apply(MyLabel, c.MyLabel);
    apply(EnemyLabel, c.EnemyLabel);
    apply(MyTimeLabel1, c.MyTimeLabel1);
    apply(EnemyTimeLabel1, c.EnemyTimeLabel1);
    apply(MyBuFaLabel1, c.MyBuFaLabel1);
    apply(EnemyBuFaLabel1, c.EnemyBuFaLabel1);
    static_cast<QLabel*>(IPLabel)->setText(Unicode(c.IPLabel.Caption, Big5));
    EyeAni->setVisible(c.TurnMarkerVisible);
    EyeAni->move(Scaled(QRect(c.TurnMarkerX, c.TurnMarkerY, 1, 1)).topLeft());
    SyncStudyPage();
    BoardPanel->Sync();
    Chat->Sync();
    if (c.Closed && isVisible()) QWidget::close();
}

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Beyond the design's proportions the frame's colour fills the rest; the
    // design itself is drawn at its own size, scaled.
    const QColor frame(0x5A, 0x12, 0x06);
    if (Origin != QPoint()) p.fillRect(rect(), frame);
    p.translate(Origin);
    p.scale(Zoom, Zoom);
    const int width = WindowWidth;
    const int height = WindowHeight;
    const QRect rect(0, 0, width, height);
    // Background: warm wood, lighter in the middle.
    QLinearGradient bg(0, 0, width, height);
    bg.setColorAt(0, QColor(0xE9, 0xD3, 0xA8));
    bg.setColorAt(0.5, QColor(0xF4, 0xE4, 0xC2));
    bg.setColorAt(1, QColor(0xD8, 0xBC, 0x88));
    p.fillRect(rect, bg);
    // Title bar with its left and right ornaments.
    QLinearGradient bar(0, 0, 0, TitleHeight);
    bar.setColorAt(0, QColor(0x9A, 0x2A, 0x12));
    bar.setColorAt(0.5, QColor(0x7A, 0x18, 0x08));
    bar.setColorAt(1, QColor(0x4A, 0x0C, 0x04));
    p.fillRect(0, 0, width, TitleHeight, bar);
    p.setPen(QPen(QColor(0xE8, 0xC0, 0x60), 2));
    p.drawLine(0, TitleHeight - 2, width, TitleHeight - 2);
    // Borders and the bottom bar.
    p.fillRect(0, TitleHeight, 9, height - TitleHeight, frame);
    p.fillRect(width - 13, TitleHeight, 13, height - TitleHeight, frame);
    p.fillRect(0, height - BottomHeight, width, BottomHeight, frame);
    // The title text, white, centred between the ornaments.
    QFont titleFont = SongFont(13);
    titleFont.setPixelSize(17);
    p.setFont(titleFont);
    p.setPen(Qt::white);
    p.drawText(QRect(85, 11, width - 175, 26), Qt::AlignCenter, windowTitle());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    // The window sees the arrow keys before any of its widgets does (the
    // phrase list's popup is a window of its own and keeps them).
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        auto* widget = qobject_cast<QWidget*>(watched);
        // The board with the keys takes every arrow, unless the research room
        // steps its record with Up and Down.
        const PlayState& s = Logic->State();
        const bool stepping = s.BookMode() || s.ReplayMode();
        if (watched == BoardPanel && !stepping && BoardPanel->BoardKey(key->key())) return true;
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && widget &&
            widget->window() == this) {
            keyPressEvent(key);
            return true;
        }
        // A key that would type past the chat box's limit.
        QLineEdit* talk = TalkCombo->lineEdit();
        if (watched == talk && !key->text().isEmpty() && key->text().at(0).isPrint() &&
            !talk->hasSelectedText() && talk->text().size() >= talk->maxLength())
            ShowTalkLimit();
    }
    if (watched == ControlBox && e->type() == QEvent::MouseButtonDblClick) {
        Logic->FormClose();
        QWidget::close();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void MainWindow::mousePressEvent(QMouseEvent* e) {
    // The edges resize the window, as a desktop frame's would.
    const QPoint at = e->position().toPoint();
    Qt::Edges edges;
    if (at.x() < ResizeBand) edges |= Qt::LeftEdge;
    if (at.x() >= width() - ResizeBand) edges |= Qt::RightEdge;
    if (at.y() < ResizeBand) edges |= Qt::TopEdge;
    if (at.y() >= height() - ResizeBand) edges |= Qt::BottomEdge;
    if (edges && e->button() == Qt::LeftButton && !isMaximized() && !isFullScreen() &&
        windowHandle() && windowHandle()->startSystemResize(edges))
        return;
    if (isMaximized() || isFullScreen()) return;
    Moving = true;
    MoveOffset = at;
}

void MainWindow::mouseDoubleClickEvent(QMouseEvent* e) {
    // A double click on the title bar fills the screen, or gives the size back.
    if (e->position().y() - Origin.y() >= TitleHeight * Zoom) return;
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void MainWindow::mouseMoveEvent(QMouseEvent* e) {
    if (Moving) move(e->globalPosition().toPoint() - MoveOffset);
}

void MainWindow::mouseReleaseEvent(QMouseEvent*) {
    Moving = false;
}

// A record file dropped anywhere on the window opens in the research room.
void MainWindow::dragEnterEvent(QDragEnterEvent* e) {
    const auto urls = e->mimeData()->urls();
    if (!urls.isEmpty() && urls.front().isLocalFile()) e->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* e) {
    const auto urls = e->mimeData()->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile()) return;
    e->acceptProposedAction();
    if (Logic->FileDropped(urls.front().toLocalFile().toStdString())) ShowPage(1);
    Sync();
}

void MainWindow::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape:
        MinimiseWindow();
        break;
    case Qt::Key_F1:
        ShowHelp();
        break;
    case Qt::Key_F12:
        Logic->ToggleMoveSound();
        break;
    case Qt::Key_F2:
        TurnBoard();
        break;
    case Qt::Key_F3:
        ShowMoveList();
        break;
    case Qt::Key_F11:
        if (isFullScreen())
            showNormal();
        else
            showFullScreen();
        break;
    case Qt::Key_Up:
        Logic->FormKeyDown(ArrowKey::UpKey);
        Sync();
        break;
    case Qt::Key_Down:
        Logic->FormKeyDown(ArrowKey::DownKey);
        Sync();
        break;
    default:
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}

void MainWindow::ShowTalkLimit() {
    QLineEdit* talk = TalkCombo->lineEdit();
    QToolTip::showText(talk->mapToGlobal(QPoint(0, talk->height())), Shown(texts::TalkTooLong),
                       talk);
}

void MainWindow::ShowHelp() {
    if (!Help)
        Help =
            new HelpWindow(HelpFile(QCoreApplication::applicationDirPath(), Big5,
                                    Translated(QStringLiteral("帮助")) != QStringLiteral("帮助")),
                           Big5, this);
    Help->Present();
}

void MainWindow::MinimiseWindow() {
    if (TrayIcon::Available()) {
        hide();
        TrayPort->Show();
    } else {
        showMinimized();
    }
}

void MainWindow::RestoreFromTray() {
    showNormal();
    raise();
    activateWindow();
    TrayPort->Hide();
    TrayPort->SetCycling(Logic->State().MyTurn);
    Logic->RedrawBoard(true);
    Sync();
}

void MainWindow::changeEvent(QEvent* e) {
    // Minimised by the desktop (its task bar or keys): into the tray as well.
    if (e->type() == QEvent::WindowStateChange && isMinimized() && TrayIcon::Available()) {
        QMetaObject::invokeMethod(
            this, [this] { MinimiseWindow(); }, Qt::QueuedConnection);
    }
    QWidget::changeEvent(e);
}

ReviewWindow* MainWindow::NewReview(GameRecord record) {
    std::erase_if(ReviewWindows, [](const QPointer<ReviewWindow>& w) { return w.isNull(); });
    // Its own window, closed with this one (which asks it first).
    auto* review = new ReviewWindow(std::move(record), Big5, Analysers, this, MovesIn);
    ReviewWindows.emplace_back(review);
    review->show();
    review->raise();
    return review;
}

ReviewWindow* MainWindow::OpenReview() {
    auto record = Logic->ReviewClick();
    Sync();
    return record ? NewReview(std::move(*record)) : nullptr;
}

ReviewWindow* MainWindow::OpenReviewFile(const QString& path) {
    ReviewWindow* review = NewReview(GameRecord{});
    review->OpenFile(path);
    return review;
}

void MainWindow::closeEvent(QCloseEvent* e) {
    // A review with changes asks first; it may keep the program open.
    for (const auto& review : ReviewWindows)
        if (review && !review->close()) {
            e->ignore();
            return;
        }
    ChessTimer.stop();
    Logic->FormClose();
    // The size the user gave the window, not the screen's when it filled it.
    const QSize size = isMaximized() || isFullScreen() ? normalGeometry().size() : this->size();
    if (size.isValid()) {
        Kept.Width = std::max(size.width(), WindowWidth);
        Kept.Height = std::max(size.height(), WindowHeight);
    }
    WriteWindowOptions(SettingsPath, Kept);
    e->accept();
}

} // namespace xq::ui
