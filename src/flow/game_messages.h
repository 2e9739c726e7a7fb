#pragma once
// The game messages between the two players: what a received one does (with
// the question it may ask and the answer it gives), and the requests this
// side sends. A request's answer is only taken while that request waits.
#include "flow/form_links.h"
#include "flow/offers.h"
#include "net/messages.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace xq {

class FormCore;
struct TimeControl;

// The host's terms for the next game: its time control and its rules.
TermList GameTerms(const TimeControl& control, bool asianRules);

class GameMessages {
  public:
    GameMessages(FormCore& core, GameControl& control, PeerLink& peer)
        : Core(core), Control(control), Peer(peer) {}

    // Handles one game message from the other player; the answer to send back, if any.
    std::optional<GameCode> HandleGameMessage(const GameMessage& message);

    // The senders.
    void SendMove(BoardMove move);
    // "开战" with a peer: the start request, or in a set-up game the position.
    void StartNetworkGame();
    void SendTakeBackRequest();
    void SendDrawOffer();
    void SendResign();
    // Terms: the time control's and the rules' proposal and agreement, the flag claims.
    void SendTerms(const TermList& terms);
    void HandleTerms(const TermsMessage& message);
    // The arrangements before the start; each waits for the peer's answer.
    void SendSwapRequest();
    void SendSetupRequest();
    void SendResumeRequest(std::string_view recordText);
    // A new connection: no request of an earlier one waits any more.
    void ForgetRequests() { Awaiting.clear(); }

  private:
    std::optional<GameCode> Handle(GameCode code);
    // One handler for each request and answer the peer may send.
    std::optional<GameCode> OnTakeBackRequest();
    std::optional<GameCode> OnTakeBackAccept();
    std::optional<GameCode> OnTakeBackRefuse();
    std::optional<GameCode> OnDrawOffer();
    std::optional<GameCode> OnDrawAccept();
    std::optional<GameCode> OnDrawRefuse();
    std::optional<GameCode> OnResign();
    std::optional<GameCode> OnSwapRequest();
    std::optional<GameCode> OnSwapAccept();
    std::optional<GameCode> OnSwapRefuse();
    std::optional<GameCode> OnStartRefuse();
    std::optional<GameCode> OnStartAccept();
    std::optional<GameCode> OnResumeAccept();
    std::optional<GameCode> OnResumeRefuse();
    std::optional<GameCode> OnSetupRequest();
    std::optional<GameCode> OnSetupAccept();
    std::optional<GameCode> OnSetupRefuse();
    std::optional<GameCode> OnMove(const Move& move);
    std::optional<GameCode> OnStartRequest(const StartRequest& request);
    std::optional<GameCode> OnResumeRequest(const ResumeRequest& request);
    // Lays the peer's record on the board; false when it breaks the rules.
    bool ReplayResumeRecord(const ResumeRequest& request);
    // Puts the halves back as they were before the record came.
    GameCode RefuseResume();
    // The question about the peer's request, asked of the user.
    Reply AskUser(OfferKind kind);
    // The answer to send: accept, refuse, or none at all (the peer has gone,
    // or the game the question was about has ended).
    std::optional<bool> Decide(OfferKind kind);
    // After a question: when the peer left meanwhile, the board goes back to
    // the pre-game state and nothing is answered. True when that happened.
    bool PeerLeft();
    void SetUpMyHalf();
    void SetUpOpponentHalf();
    void TurnShown();
    void Request(GameCode code);
    // The peer started or accepted the start without answering this side's
    // proposal: an older program, so the game is played without a time control
    // and by the program's own rule.
    void StartWithoutTerms();
    // Says in the pane what the game is played under, when it is not the plain default.
    void TermsAgreed();
    // Takes the answer to a waiting request; false when none waits.
    bool Answered(GameCode request);

    FormCore& Core;
    GameControl& Control;
    PeerLink& Peer;
    std::set<GameCode> Awaiting;
};

} // namespace xq
