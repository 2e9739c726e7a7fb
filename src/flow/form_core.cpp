#include "flow/form_core.h"

#include "flow/clocks.h"
#include "flow/control_rules.h"
#include "flow/texts.h"
#include "records/book_store.h"
#include "text/big5.h"
#include "text/codec.h"

#include <chrono>

namespace xq {

namespace {

// Stand-ins for the ports a form may be built without.
class NoTransport : public Transport {
  public:
    void SetEvents(TransportEvents*) override {}
    bool Listen(int, std::string& whyNot) override {
        whyNot = "no network";
        return false;
    }
    bool Listening() const override { return false; }
    void StopListening() override {}
    std::vector<ConnectionId> Connections() const override { return {}; }
    std::string PeerAddress(ConnectionId) const override { return {}; }
    void Write(ConnectionId, std::string_view) override {}
    void Close(ConnectionId) override {}
    void Connect(const std::string&, int) override {}
    bool ClientOpen() const override { return false; }
    void WriteToServer(std::string_view) override {}
    void Disconnect() override {}
};

class NoConnectingDialog : public ConnectingDialog {
  public:
    void Show(std::function<void(bool)> closed) override { closed(true); }
    void Close() override {}
    bool IsShown() const override { return false; }
};

class SilentMusic : public Music {
  public:
    bool Play(std::function<void()>) override { return false; }
    void Close() override {}
};

class NoAttention : public Attention {
  public:
    void SetTrayBlinking(bool) override {}
    void SetWindowIconFrame(int) override {}
};

class CompiledBooks : public BookLibrary {
  public:
    std::string LoadBookRecord(int id) const override { return xq::LoadBookRecord(id); }
};

class SteadyClock : public TimeSource {
  public:
    long long NowMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

class NoFiles : public Files {
  public:
    std::optional<std::string> Read(const std::string&, std::size_t, std::string& whyNot) override {
        whyNot = "no files";
        return std::nullopt;
    }
    bool Write(const std::string&, std::string_view, std::string& whyNot) override {
        whyNot = "no files";
        return false;
    }
};

// Without a system clipboard the form keeps its copies to itself.
class PrivateClipboard : public Clipboard {
  public:
    void SetText(const std::string& utf8) override { Held = utf8; }
    std::string Text() const override { return Held; }

  private:
    std::string Held;
};

template <class Port, class Stand> void Fill(Port*& port, std::unique_ptr<Port>& owned) {
    if (port) return;
    owned = std::make_unique<Stand>();
    port = owned.get();
}

} // namespace

FormCore::FormCore(FormPorts ports, Settings settings, Environment environment)
    : Ports(ports), Setting(settings), Env(std::move(environment)),
      Position(std::make_unique<Game>()), CellSize(CellsFor(BoardImageWidth, BoardImageHeight)) {
    Fill<Transport, NoTransport>(Ports.Net, NoNet);
    Fill<ConnectingDialog, NoConnectingDialog>(Ports.Waiting, NoWaiting);
    Fill<Music, SilentMusic>(Ports.MusicPlayer, NoMusic);
    Fill<Attention, NoAttention>(Ports.Tray, NoTray);
    Fill<BookLibrary, CompiledBooks>(Ports.Books, StoredBooks);
    Fill<Files, NoFiles>(Ports.Disk, NoDisk);
    Fill<Clipboard, PrivateClipboard>(Ports.Clip, OwnClip);
    Fill<TimeSource, SteadyClock>(Ports.Time, SteadyTime);
    if (!Env.SettingsPath.empty()) Setting = ReadSettings(Env.SettingsPath);
    State.TiShiReady = Ports.Hinter != nullptr;
}

FormCore::~FormCore() = default;

std::string FormCore::ShowText(std::string_view utf8) const {
    if (Env.Translate) return xq::ShowText(FromUtf8(Env.Translate(utf8), CodePage::Gbk), Env.Big5Display);
    return xq::ShowText(FromUtf8(utf8, CodePage::Gbk), Env.Big5Display);
}

std::string FormCore::Bracketed(std::string_view name) const {
    return ShowText("【") + std::string(name) + ShowText("】");
}

void FormCore::CaptionLabels() {
    View.Caption = ShowText(texts::Title);
    const std::pair<LabelState*, std::string_view> captions[] = {
        {&View.NewLabel, texts::NewGame},  {&View.DrawLabel, texts::Draw},
        {&View.SetLabel, texts::Settings}, {&View.RepentLabel, texts::Repent},
        {&View.FailLabel, texts::Resign},  {&View.EndLabel, texts::End},
        {&View.NextLabel, texts::Next},    {&View.BackLabel, texts::Back},
        {&View.ReadLabel, texts::Read},    {&View.XuanShuLabel, texts::ChooseBook},
        {&View.VsLabel, texts::Vs},        {&View.TiShiLabel, texts::TiShi}};
    for (auto [label, caption] : captions) label->Caption = ShowText(caption);
}

void FormCore::ChatLine(std::string_view bytes, ChatKind kind) {
    std::string prefix;
    switch (kind) {
    case ChatKind::Hint:
        prefix = ShowText(texts::HintPrefix);
        break;
    case ChatKind::Own:
        prefix = State.MyName + ">:";
        break;
    case ChatKind::Opponent:
        prefix = State.OpponentName + ">:";
        break;
    case ChatKind::Watcher:
        prefix = State.WatcherName + ">:";
        break;
    case ChatKind::Bare:
        break;
    }
    Pane.Add(bytes, kind, prefix, *Ports.Measure);
}

void FormCore::PlaySoundEffect(SoundEffect effect) {
    if (Setting.MoveSound) Ports.Sounds->Play(effect);
}

void FormCore::PlayMove(BoardMove move, int recordPosition, bool withCheck) {
    Game& g = *Position;
    const int from = move.From, to = move.To;
    const int mover = g.BoardColor[from];
    // Capture or not is decided before the piece lands.
    const bool capture = !g.IsEmpty(to);
    g.PushHistory(from, to, recordPosition);
    PlaySoundEffect(capture ? SoundEffect::Capture : SoundEffect::Move);
    g.MovePiece(from, to);
    if (withCheck && (mover == Red || mover == Black) && g.IsInCheck(1 - mover))
        PlaySoundEffect(SoundEffect::Check);
}

void FormCore::RefusalTip(std::string_view utf8) {
    if (!Setting.ShowHints) return;
    if (RefusalTipTick >= 0 && Ticks - RefusalTipTick < 10) return;
    RefusalTipTick = Ticks;
    Hint(utf8);
}

std::string_view RefusalText(MoveRefusal why) {
    switch (why) {
    case MoveRefusal::None:
        return {};
    case MoveRefusal::NotAMove:
        return texts::RefusedNotAMove;
    case MoveRefusal::ExposesKing:
        return texts::RefusedExposesKing;
    case MoveRefusal::IgnoresCheck:
        return texts::RefusedIgnoresCheck;
    case MoveRefusal::Repetition:
        return texts::RefusedRepetition;
    }
    return {};
}

void FormCore::MoveRefusalTip(MoveRefusal why) {
    if (why != MoveRefusal::None) RefusalTip(RefusalText(why));
}

void FormCore::RedrawBoard(bool markLastMove) {
    MarkShown = markLastMove && Position->PlyCount > 0;
    // A king in check is marked in play and replay; the set-up editor's
    // board is not a game yet.
    CheckedKing = -1;
    Game& g = *Position;
    if (!State.SetupMode())
        for (int s = 0; s < SquareCount && CheckedKing < 0; ++s)
            if (g.BoardKind[s] == King && g.IsInCheck(g.BoardColor[s])) CheckedKing = s;
    DragShown = false;
    ++BoardRevision;
}

void FormCore::ShowControls() {
    const ControlStates c = ControlsFor(State, *Position);
    FormControls& v = View;
    v.NewLabel.Enabled = c.New;
    v.NewLabel.Caption = ShowText(c.NewStartsGame ? texts::StartGame : texts::NewGame);
    v.DrawLabel.Enabled = c.Draw;
    v.RepentLabel.Enabled = c.Repent;
    v.FailLabel.Enabled = c.Fail;
    v.EndLabel.Enabled = c.End;
    v.NextLabel.Enabled = c.Next;
    v.BackLabel.Enabled = c.Back;
    v.ReadLabel.Enabled = c.Read;
    v.XuanShuLabel.Enabled = c.XuanShu;
    v.TiShiLabel.Enabled = c.TiShi;
    v.MenuEnabled = c.Menu;
    v.QiJuTimerEnabled = c.StepTimer;
    v.TurnMarkerVisible = c.TurnMarkerVisible;
    v.TurnMarkerX = c.TurnMarkerMine ? TurnMarkerLeft : TurnMarkerLeft + 120;
    v.TurnMarkerY = VsLabelTop - 30;
    v.MyLabel.Color = c.MeRed ? LabelColor::RedText : LabelColor::GreenText;
    v.EnemyLabel.Color = c.MeRed ? LabelColor::GreenText : LabelColor::RedText;
    v.MyBuFaLabel1.Caption = std::to_string(c.MyMoves);
    v.EnemyBuFaLabel1.Caption = std::to_string(c.EnemyMoves);
    v.MyTimeLabel1.Caption = ClockText(State.MyClock);
    v.EnemyTimeLabel1.Caption = ClockText(State.OpponentClock);
}

void FormCore::SetNames(std::string_view mine, std::string_view enemy) {
    View.MyLabel.Caption = std::string(mine);
    View.EnemyLabel.Caption = std::string(enemy);
}

} // namespace xq
