/*
 * Keeps one constant row for each kind of offer and finds it by linear search, from the kind or
 * from any of its three message codes.
 */
#include "flow/offers.h"

#include "flow/texts.h"

#include <array>

namespace xq {

namespace {

// Lookups return references or pointers into this static table, so they never dangle.
constexpr std::array<OfferRule, 6> Rules{{
    {OfferKind::TakeBack, GameCode::TakeBackRequest, GameCode::TakeBackAccept,
     GameCode::TakeBackRefuse, texts::AskTakeBack, false},
    {OfferKind::Draw, GameCode::DrawOffer, GameCode::DrawAccept, GameCode::DrawRefuse,
     texts::AskDraw, false},
    {OfferKind::Swap, GameCode::SwapRequest, GameCode::SwapAccept, GameCode::SwapRefuse,
     texts::AskSwap, true},
    {OfferKind::Start, GameCode::StartRequest, GameCode::StartAccept, GameCode::StartRefuse,
     texts::AskHandicap, false},
    {OfferKind::Resume, GameCode::ResumeRequest, GameCode::ResumeAccept, GameCode::ResumeRefuse,
     texts::AskResume, true},
    {OfferKind::Setup, GameCode::SetupRequest, GameCode::SetupAccept, GameCode::SetupRefuse,
     texts::AskSetup, true},
}};

} // namespace

const OfferRule& RuleOf(OfferKind kind) {
    for (const OfferRule& rule : Rules)
        if (rule.Kind == kind) return rule;
    // Reached only by a kind without a row: one added to the enum alone would act as TakeBack.
    return Rules[0];
}

const OfferRule* RuleForCode(GameCode code) {
    // DrawOffer, DrawAccept and DrawRefuse all give the Draw row; compare the code with its fields
    // to tell them apart.
    for (const OfferRule& rule : Rules)
        if (rule.Request == code || rule.Accept == code || rule.Refuse == code) return &rule;
    return nullptr;
}

} // namespace xq
