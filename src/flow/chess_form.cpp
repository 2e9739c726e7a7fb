#include "flow/chess_form.h"

#include "flow/texts.h"
#include "text/big5.h"
#include "text/codec.h"

namespace xq {

TChessForm::TChessForm(FormPorts ports, Settings settings, Environment environment)
    : Ports(ports), Setting(settings), Env(std::move(environment)),
      Position(std::make_unique<Game>()), CellSize(CellsFor(BoardImageWidth, BoardImageHeight)) {
    if (!Env.SettingsPath.empty()) Setting = ReadSettings(Env.SettingsPath);
    View.Caption = ShowText(texts::Title);
    const std::pair<LabelState*, std::string_view> captions[] = {
        {&View.NewLabel, texts::NewGame},  {&View.DrawLabel, texts::Draw},
        {&View.SetLabel, texts::Settings}, {&View.RepentLabel, texts::Repent},
        {&View.FailLabel, texts::Resign},  {&View.EndLabel, texts::End},
        {&View.NextLabel, texts::Next},    {&View.BackLabel, texts::Back},
        {&View.ReadLabel, texts::Read},    {&View.XuanShuLabel, texts::ChooseBook},
        {&View.VsLabel, texts::Vs}};
    for (auto [label, caption] : captions) label->Caption = ShowText(caption);
    ShowClocks();
    View.MyBuFaLabel1.Caption = View.EnemyBuFaLabel1.Caption = "0";
    // The arrangement menu at start: only "交换棋子" is usable.
    View.MenuEnabled.fill(false);
    View.Menu(MenuItem::Swap) = true;
    Position->ClearBoard();
}

TChessForm::~TChessForm() {
    if (!EngineIdle && Ports.Engine) Ports.Engine->Stop();
}

std::string TChessForm::ShowText(std::string_view utf8) const {
    return xq::ShowText(FromUtf8(utf8, CodePage::Gbk), Env.Big5Display);
}

void TChessForm::FormCreate() {
    if (Ports.Engine) {
        EngineTask = 2;
        EngineIdle = false;
        Ports.Engine->Prepare([this] { ThinkDone({}); });
    }
    View.MyLabel.Caption.clear();
    View.EnemyLabel.Caption.clear();
    const std::string address = Env.Address.empty() ? ShowText(texts::NoAddress) : Env.Address;
    View.IPLabel.Caption = ShowText(texts::MachineName) + Env.ComputerName + "   IP:  " + address;
    RedrawBoard(false);
    PlaceTurnMarker(true);
    View.TurnMarkerVisible = false;
    for (LabelState* label : {&View.NextLabel, &View.DrawLabel, &View.FailLabel, &View.RepentLabel,
                              &View.EndLabel, &View.BackLabel})
        label->Enabled = false;
    for (std::string_view tip : texts::StartTips) Tip(ShowText(tip));
}

void TChessForm::FormClose() {
    if (Closing) return;
    Closing = true;
    if (!EngineIdle && Ports.Engine) {
        Ports.Engine->Stop();
        EngineIdle = true;
    }
    if (PeerConnected && StartAgreed) ++Setting.LossCount;
    // A settings file that cannot be written is no reason to keep the window open.
    if (!Env.SettingsPath.empty()) WriteSettings(Env.SettingsPath, Setting);
    View.Closed = true;
}

void TChessForm::CloseImageClick() {
    if (Ports.Dialog->Question(ShowText(texts::ReallyLeave))) FormClose();
}

void TChessForm::ChatLine(std::string_view bytes, ChatKind kind) {
    std::string prefix;
    switch (kind) {
    case ChatKind::Hint:
        prefix = ShowText(texts::HintPrefix);
        break;
    case ChatKind::Own:
        prefix = MyName + ">:";
        break;
    case ChatKind::Opponent:
        prefix = OpponentName + ">:";
        break;
    case ChatKind::Watcher:
        prefix = WatcherName + ">:";
        break;
    case ChatKind::Bare:
        break;
    }
    Pane.Add(bytes, kind, prefix, *Ports.Measure);
}

void TChessForm::RedrawBoard(bool markLastMove) {
    MarkShown = markLastMove && Position->PlyCount > 0;
    DragShown = false;
    ++Redraws;
}

void TChessForm::RefreshMoveCounters() {
    const int plies = Position->PlyCount;
    const bool meRed = View.MyLabel.Color == LabelColor::RedText;
    View.MyBuFaLabel1.Caption = std::to_string(meRed ? RedMoves(plies) : BlackMoves(plies));
    View.EnemyBuFaLabel1.Caption = std::to_string(meRed ? BlackMoves(plies) : RedMoves(plies));
}

void TChessForm::ShowClocks() {
    View.MyTimeLabel1.Caption = ClockText(MyClock);
    View.EnemyTimeLabel1.Caption = ClockText(OpponentClock);
}

void TChessForm::PlaceTurnMarker(bool besideMe) {
    View.TurnMarkerX = besideMe ? TurnMarkerLeft : TurnMarkerLeft + 120;
    View.TurnMarkerY = VsLabelTop - 30;
}

void TChessForm::SetNames(std::string_view mine, std::string_view enemy) {
    View.MyLabel.Caption = std::string(mine);
    View.EnemyLabel.Caption = std::string(enemy);
}

void TChessForm::ColourNames(bool meRed) {
    View.MyLabel.Color = meRed ? LabelColor::RedText : LabelColor::GreenText;
    View.EnemyLabel.Color = meRed ? LabelColor::GreenText : LabelColor::RedText;
}

void TChessForm::ChessTimerTimer() {
    if (PendingResult >= 0) {
        const int result = PendingResult;
        PendingResult = -2;
        FinishGame(result);
    }
    if (Mode == PlayMode::Computer && !MyTurn) ++ThinkTicks;
    if (++TickCount < 10) return;
    TickCount = 0;
    if (View.NewLabel.Enabled) return;
    if (!StartAgreed && Mode != PlayMode::SameMachine && Mode != PlayMode::Computer) return;
    auto cool = [](int& cooldown, LabelState& label) {
        if (cooldown == 0) return;
        if (++cooldown >= 500) {
            label.Enabled = true;
            cooldown = 0;
        }
    };
    cool(DrawCooldown, View.DrawLabel);
    cool(TakeBackCooldown, View.RepentLabel);
    if (Mode == PlayMode::SameMachine) return;
    if (MyTurn)
        ++MyClock;
    else
        ++OpponentClock;
    ShowClocks();
}

void TChessForm::TalkComboKeyDown(std::string_view text) {
    // Sending needs a peer; without one the box is only emptied.
    (void)text;
}

void TChessForm::TalkComboClick(std::string_view text) {
    (void)text;
}

} // namespace xq
