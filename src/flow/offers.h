#pragma once
// The requests one player makes of the other, in one table: the code that asks,
// the codes that answer, and the question the asked user sees.
#include "net/messages.h"

#include <optional>
#include <string_view>

namespace xq {

enum class OfferKind { TakeBack, Draw, Swap, Start, Resume, Setup };

struct OfferRule {
    OfferKind Kind;
    GameCode Request;
    GameCode Accept;
    GameCode Refuse;
    // The question put to the asked user, after the asker's name; a start is
    // asked only when it gives pieces away.
    std::string_view Question;
    // An arrangement before the start: the asker's arrangements wait for the answer.
    bool Arrangement;
};

const OfferRule& RuleOf(OfferKind kind);
// The rule a request or an answer belongs to; none for other codes.
const OfferRule* RuleForCode(GameCode code);

// What became of a question put to the local user about the peer's request.
enum class Reply {
    Yes,
    No,
    // The peer left while the question was open: nothing is answered.
    PeerGone,
    // The game the question was about ended meanwhile: the answer is dropped.
    Stale,
    // Another question from the peer is open: this one is refused unasked.
    Busy,
};

} // namespace xq
