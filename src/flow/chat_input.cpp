// The chat box: who gets a line, how the speaker's own pane shows it, and
// moves written in it.
#include "flow/chat_input.h"

#include "flow/form_core.h"
#include "flow/texts.h"

#include "net/protocol.h"
#include "records/move_notation.h"
#include "text/codec.h"

#include <memory>

namespace xq {

namespace {

// The text after a leading "/" (or its full-width twin), or nothing when the
// line is no move.
std::optional<std::string_view> WrittenMove(std::string_view utf8) {
    for (std::string_view mark : {std::string_view("/"), std::string_view("／")})
        if (utf8.starts_with(mark)) return utf8.substr(mark.size());
    return std::nullopt;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

} // namespace

void ChatInput::TalkComboKeyDown(std::string_view text) {
    const std::string utf8 = ToUtf8(text, Core.Env.Big5Display ? CodePage::Big5 : CodePage::Gbk);
    if (const auto move = WrittenMove(utf8)) {
        TypedMove(Trimmed(*move));
        return;
    }
    Say(text);
}

void ChatInput::TalkComboClick(std::string_view text) {
    Say(text);
}

void ChatInput::TypedMove(std::string_view utf8) {
    const PlayState& s = Core.State;
    Game& g = *Core.Position;
    // The same moments a drop on the board is taken: a game under way (agreed
    // on over the network), not watched, no question open.
    if (!s.GameOn() || !(s.StartAgreed || s.Local()) || s.Watching()) {
        Core.Hint(texts::TypedMoveNoGame);
        return;
    }
    if (!s.MyTurn || s.ChoicePending || s.DragActive) {
        Core.Hint(texts::TypedMoveNotYourTurn);
        return;
    }
    // Notation reads Red at the bottom: a board with Black there is read turned.
    auto upright = std::make_unique<Game>(g);
    upright->FindKings();
    const bool turned = upright->BottomSide() == Black;
    if (turned) upright->RotateBoard();
    const auto read = ReadMove(*upright, utf8, static_cast<i16>(s.MyColor));
    if (!read) {
        if (NotationOfMove(utf8))
            Core.HintLine(Core.ShowText(texts::TypedMoveRefused) +
                          FromUtf8(utf8, Core.Env.Big5Display ? CodePage::Big5 : CodePage::Gbk));
        else
            Core.Hint(texts::TypedMoveUnreadable);
        return;
    }
    const int from = turned ? SquareCount - 1 - read->From : read->From;
    const int to = turned ? SquareCount - 1 - read->To : read->To;
    if (Control.MoveMade(Mover::Human, MoveBetween(from, to))) return;
    Core.MoveRefusalTip(g.RefusalOf(from, to, s.MyColor));
    Core.RedrawBoard(true);
}

void ChatInput::Say(std::string_view text) {
    const PlayState& s = Core.State;
    if (!s.PeerConnected) return;
    // What the others will read: the framing bytes never travel, and the wire
    // speaks GBK whatever this display shows.
    const std::string line = StripControlBytes(text);
    const std::string wire =
        Core.Env.Big5Display ? FromUtf8(ToUtf8(line, CodePage::Big5), CodePage::Gbk) : line;
    if (s.Role == NetRole::Watcher) {
        Peer.SendToPeer(WatcherTalk{std::nullopt, wire});
        Core.ChatLine(line, ChatKind::Watcher);
        return;
    }
    Peer.SendToPeer(ChallengerTalk{wire});
    Peer.SendToWatchers(HostTalk{wire});
    Core.ChatLine(line, ChatKind::Own);
}

} // namespace xq
