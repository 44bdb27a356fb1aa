/*
 * Decides which server messages and scenes may enter the client, and builds the requests that go
 * back. A sub-command or scene status selects a record type, TakeRecord handles the bytes as that
 * type, and the IsValidRecord overloads hold the rules for each type's contents. Those rules bound
 * every count before the array it covers is read, and accept 0 or INVALID_CHAIR just where a card
 * or chair may be absent. The request makers apply the same card rules to the player's answers and
 * return nothing for one that breaks them.
 */
#include "pallowe/protocol/Protocol.h"

namespace pallowe {

namespace {

using Rules = CGameRules;

// Any of these bits in an offer means that it concerns a particular card, which must then be
// valid.
constexpr std::uint8_t CLAIM_ACTIONS = ACTION_PENG | ACTION_ZHAO | ACTION_HUA | ACTION_CHI;

bool IsCardOrNone(std::uint8_t card) { return card == 0 || Rules::IsValidCard(card); }

bool AreCardsOrNone(const std::uint8_t* cards, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (!IsCardOrNone(cards[i])) return false;
  return true;
}

bool AreAtMost(const std::uint8_t* values, std::size_t count, int limit) {
  for (std::size_t i = 0; i < count; ++i)
    if (values[i] > limit) return false;
  return true;
}

bool AreFlowerCounts(const FlowerCounts& counts) { return AreAtMost(counts, FLOWER_SLOTS, FLOWER_COPIES); }

// The groups that are there (action set) name kinds, and so does the pair.
bool AreHuGroups(const std::uint8_t (&kinds)[HU_GROUPS], const std::uint8_t (&actions)[HU_GROUPS],
                 const std::uint8_t (&pair)[2]) {
  // The kind of a group whose action is 0 is not looked at and may be anything. The pair has no
  // such marker, so both of its kinds must always be valid.
  for (int i = 0; i < HU_GROUPS; ++i)
    if (actions[i] != 0 && !Rules::IsValidKind(kinds[i])) return false;
  return Rules::IsValidKind(pair[0]) && Rules::IsValidKind(pair[1]);
}

// The analysis is read when a win is offered and the hand is not shown instead.
bool IsOfferedHu(std::uint8_t offer, const tagHuOffer& hu) {
  // The order matters: the analysis is checked only if hu is offered and the hand is not shown
  // instead, so leftover bytes in an unused analysis do not reject the record.
  return (offer & ACTION_HU) == 0 || (hu.cbFlags & HU_FLAG_SHOW_HAND) != 0 || IsValidHuOffer(hu);
}

// A card that is there only when `needed`: then a card, else a card or 0.
bool IsCardWhen(bool needed, std::uint8_t card) { return needed ? Rules::IsValidCard(card) : IsCardOrNone(card); }

}  // namespace

bool IsValidHuOffer(const tagHuOffer& offer) { return AreHuGroups(offer.cbKind, offer.cbAction, offer.cbPairKind); }

// No content of this record is refused.
bool IsValidRecord(const tagStatusFree&) { return true; }

bool IsValidRecord(const tagStatusPlay& r) {
  // The banker must be a real chair, while the current and next player may be INVALID_CHAIR.
  if (!IsChair(r.wBankerUser) || !IsChairOrNone(r.wCurrentUser) || !IsChairOrNone(r.wNextUser)) return false;
  if (!IsChairOrNone(r.wLastDiscardUser) || !IsCardWhen(r.wLastDiscardUser != INVALID_CHAIR, r.cbLastDiscardCard))
    return false;
  if (!IsCardOrNone(r.cbOfferCard)) return false;
  for (std::uint16_t chair = 0; chair < GAME_PLAYER; ++chair) {
    const std::uint8_t discards = r.cbDiscardCount[chair];
    // The count is tested first, so AreValidCards never reads past the chair's discard array.
    if (discards > MAX_DISCARDS || !Rules::AreValidCards(r.cbDiscardCard[chair], discards)) return false;
    if (r.cbCardCount[chair] > MAX_SCENE_CARDS || r.cbWeaveCount[chair] > MAX_WEAVES) return false;
    for (std::uint8_t k = 0; k < r.cbWeaveCount[chair]; ++k)
      if (!Rules::IsValidCard(r.WeaveArray[chair][k].cbCard)) return false;
    if (!AreFlowerCounts(r.cbShownFlower[chair])) return false;
  }
  if (r.cbMyCardCount > MAX_SCENE_CARDS || !Rules::AreValidCards(r.cbMyCards, r.cbMyCardCount)) return false;
  if (r.cbGuangshengCount > MAX_DECLARATIONS) return false;
  // Goes through every place, not just the first cbGuangshengCount, so unused places must hold
  // INVALID_KIND or a valid kind.
  for (std::uint8_t kind : r.cbGuangshengKind)
    if (kind != INVALID_KIND && !Rules::IsValidKind(kind)) return false;
  // An offer in either field makes the one HuOffer count, so the bits are joined before the test.
  return r.cbStockCount <= STOCK_CARDS && IsOfferedHu(r.cbNextOffer | r.cbOfferActions, r.HuOffer);
}

bool IsValidRecord(const CMD_S_GameStart& r) {
  // All cards but the last must be there; the last place may be 0.
  return IsChair(r.wFirstUser) && IsChair(r.wBankerUser) && Rules::AreValidCards(r.cbCardData, DEAL_CARDS - 1) &&
         IsCardOrNone(r.cbCardData[DEAL_CARDS - 1]) && IsOfferedHu(r.cbFirstOffer, r.HuOffer);
}

bool IsValidRecord(const CMD_S_Discard& r) { return IsChair(r.wDiscardUser) && Rules::IsValidCard(r.cbCard); }

bool IsValidRecord(const CMD_S_Draw& r) {
  return IsChair(r.wDrawUser) && IsCardOrNone(r.cbCard) && IsOfferedHu(r.cbOffer, r.HuOffer);
}

bool IsValidRecord(const CMD_S_Offer& r) {
  // An offer of hu alone may come with card 0, but as soon as a claim bit is set as well, the card
  // is required.
  return IsCardWhen((r.cbOffer & CLAIM_ACTIONS) != 0, r.cbCard) && IsOfferedHu(r.cbOffer, r.HuOffer);
}

bool IsValidRecord(const CMD_S_ActionResult& r) {
  return IsChair(r.wActionUser) && IsChairOrNone(r.wNextUser) && IsCardWhen(r.cbAction != 0, r.cbCard) &&
         r.cbFlowerUsed <= FLOWER_COPIES;
}

bool IsValidRecord(const CMD_S_WinningHand& r) {
  if (!IsChair(r.wWinUser) || !AreFlowerCounts(r.cbShownFlower) || !AreFlowerCounts(r.cbHandFlower)) return false;
  // With the hand shown, the groups and pair are not checked, so code that uses them must look at
  // this flag first. Empty places in the shown hand are allowed.
  if ((r.cbFlags & HU_FLAG_SHOW_HAND) != 0) return AreCardsOrNone(r.cbShownHand, SHOWN_HAND_BYTES);
  return AreHuGroups(r.cbKind, r.cbAction, r.cbPairKind);
}

bool IsValidRecord(const CMD_S_HandEnd& r) { return IsCardOrNone(r.cbWinCard); }

ReadResult ReadServerMessage(std::uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out) {
  switch (subCmd) {
    // These two are known and dropped without a look at their data, which keeps them apart from
    // the Unknown result below.
    case SC_IGNORED_FIRST:
    case SC_IGNORED_SECOND: return ReadResult::Ignored;
    case SC_GAME_START: return TakeRecord<CMD_S_GameStart>(data, size, out);
    case SC_DISCARD: return TakeRecord<CMD_S_Discard>(data, size, out);
    case SC_DRAW: return TakeRecord<CMD_S_Draw>(data, size, out);
    case SC_OFFER: return TakeRecord<CMD_S_Offer>(data, size, out);
    case SC_ACTION_RESULT: return TakeRecord<CMD_S_ActionResult>(data, size, out);
    case SC_WINNING_HAND: return TakeRecord<CMD_S_WinningHand>(data, size, out);
    case SC_HAND_END: return TakeRecord<CMD_S_HandEnd>(data, size, out);
    case SC_HAND_END_NO_WINNER: return TakeRecord<CMD_S_HandEndNoWinner>(data, size, out);
    default: return ReadResult::Unknown;
  }
}

ReadResult ReadScene(std::uint8_t status, const void* data, std::size_t size, SceneRecord& out) {
  switch (status) {
    case GS_FREE: return TakeRecord<tagStatusFree>(data, size, out);
    case GS_PLAYING: return TakeRecord<tagStatusPlay>(data, size, out);
    default: return ReadResult::Unknown;
  }
}

Request MakeFreeSceneRequest() { return MakeRequest(CS_FREE_SCENE, CMD_C_Byte{FREE_SCENE_VALUE}); }

std::optional<Request> MakeOutCard(std::uint8_t card) {
  if (!Rules::IsValidCard(card)) return std::nullopt;
  return MakeRequest(CS_OUT_CARD, CMD_C_Byte{card});
}

std::optional<Request> MakeOperate(std::uint8_t action, std::uint8_t card) {
  // Clearing the lowest set bit leaves 0 only when one bit was set: 0x04 & 0x03 is 0 and passes,
  // 0x06 & 0x05 is 0x04 and is refused. An answer names one action, or 0 for none.
  const bool single = action != 0 && (action & (action - 1)) == 0;
  if (action != 0 && !single) return std::nullopt;
  // Action 0 and hu may go without a card, but a card given with them must still be valid.
  const bool needsCard = action != 0 && action != ACTION_HU;
  if (!IsCardWhen(needsCard, card)) return std::nullopt;
  return MakeRequest(CS_OPERATE, CMD_C_Operate{action, card});
}

}  // namespace pallowe
