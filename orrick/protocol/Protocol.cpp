/*
 * Turns raw server bytes into typed records and refuses those whose size or contents are out of
 * range. The two readers at the end choose a record type from the message code or game status and
 * pass it to TakeRecord with a size rule. The IsValidRecord overloads hold the range rules for
 * each type, built from the small helpers above them. No state is kept between calls. A new
 * message needs its type in the variant, a case in the reader and an overload that accepts it.
 */
#include "orrick/protocol/Protocol.h"

namespace orrick {

namespace {

// The limit itself is allowed, since a count equal to the array length still fits.
bool AreCountsAtMost(const std::uint8_t* counts, std::size_t n, std::uint8_t limit) {
  for (std::size_t i = 0; i < n; ++i)
    if (counts[i] > limit) return false;
  return true;
}

// The offered win layout is read only when the mask offers ACT_HU.
bool IsValidOffer(std::uint8_t mask, const tagHuOffer& offer) { return (mask & ACT_HU) == 0 || IsValidHuOffer(offer); }

// The counts are checked first because they bound the inner loop. Weaves beyond a chair's count
// are not examined, so handlers must stay below the count.
bool AreValidWeaves(const std::uint8_t weaveCount[GAME_PLAYER], const tagWeaveItem weaves[GAME_PLAYER][MAX_WEAVE]) {
  if (!AreCountsAtMost(weaveCount, GAME_PLAYER, MAX_WEAVE)) return false;
  for (std::uint16_t chair = 0; chair < GAME_PLAYER; ++chair)
    for (std::uint8_t i = 0; i < weaveCount[chair]; ++i)
      if (!IsValidWeave(weaves[chair][i])) return false;
  return true;
}

}  // namespace

// A slot of kind 0 holds no weave, so its index may be anything. Both pair indices must be valid.
// Kinds are not compared with the known ones; BuildWeaveCards returns 0 for those it does not
// know.
bool IsValidHuOffer(const tagHuOffer& offer) {
  for (std::uint8_t i = 0; i < MAX_WEAVE; ++i)
    if (offer.cbWeaveKind[i] != 0 && !IsValidIndex(offer.cbWeaveIndex[i])) return false;
  return IsValidIndex(offer.cbPairIndex[0]) && IsValidIndex(offer.cbPairIndex[1]);
}

// Checks every card slot, not just the first cbCardCount. The kind passes unchecked.
bool IsValidWeave(const tagWeaveItem& weave) {
  return weave.cbCardCount <= MAX_WEAVE_CARDS && IsCardOrNone(weave.cbCenterCard) &&
         AreCardsOrNone(weave.cbCardData, MAX_WEAVE_CARDS);
}

// HuOffer may hold any bytes when the mask lacks ACT_HU, so a handler has to test the mask before
// reading it. The same goes for the other records with a mask.
bool IsValidRecord(const tagGameStart& r) {
  return IsValidChair(r.wTimerChair) && IsValidChair(r.wBankerChair) && AreCardsOrNone(r.cbCardData, MAX_DEAL) &&
         IsValidOffer(r.cbActionMask, r.HuOffer);
}

bool IsValidRecord(const tagPlayStart& r) {
  return IsValidChair(r.wBankerChair) && AreCardsOrNone(r.cbCardData, MAX_DEAL);
}

bool IsValidRecord(const tagOperateNotify& r) {
  return IsCardOrNone(r.cbActionCard) && IsValidOffer(r.cbActionMask, r.HuOffer);
}

// A played card has to be a real one; unlike the drawn card below, "no card" is refused.
bool IsValidRecord(const tagOutCard& r) { return IsValidChair(r.wOutCardChair) && IsValidCard(r.cbOutCard); }

bool IsValidRecord(const tagSendCard& r) {
  return IsCardOrNone(r.cbCardData) && IsValidChair(r.wCurrentChair) && IsValidOffer(r.cbActionMask, r.HuOffer);
}

bool IsValidRecord(const tagExtraCard& r) { return IsCardOrNone(r.cbCardData) && IsValidChair(r.wChair); }

// tagOpeningResult has no overload of its own and converts to its base, so this check serves both.
bool IsValidRecord(const tagOperateResult& r) {
  return IsValidChair(r.wOperateChair) && IsCardOrNone(r.cbCenterCard);
}

bool IsValidRecord(const tagOpeningNotify& r) {
  return IsValidChair(r.wAskedChair) && IsValidOffer(r.cbActionMask, r.HuOffer);
}

// All 78 card bytes (3 chairs of 26) are checked, whatever the counts say. The win layout is
// checked only when there is a winner, so it must not be read when wWinChair is INVALID_CHAIR.
bool IsValidRecord(const tagGameEnd& r) {
  if (!IsChairOrNone(r.wProvideChair) || !IsChairOrNone(r.wWinChair)) return false;
  if (!AreCountsAtMost(r.cbCardCount, GAME_PLAYER, MAX_END_CARDS)) return false;
  if (!AreCardsOrNone(&r.cbCardData[0][0], sizeof(r.cbCardData))) return false;
  return r.wWinChair == INVALID_CHAIR || IsValidHuOffer(r.HuOffer);
}

// Every value passes, so handlers can meet a game type that is neither of the two constants.
bool IsValidRecord(const tagGameType&) { return true; }
bool IsValidRecord(const tagTypeChoice& r) { return IsValidChair(r.wChair); }
bool IsValidRecord(const tagBanker& r) { return IsValidChair(r.wBankerChair); }

bool IsValidRecord(const tagSceneFree& r) { return IsChairOrNone(r.wBankerChair); }

// Unlike in the opening notice, the asked chair may be none here. cbLeftCardCount is not limited.
bool IsValidRecord(const tagSceneOpening& r) {
  return IsValidChair(r.wBankerChair) && IsValidHistogram(r.cbCardIndex) &&
         AreCountsAtMost(r.cbCardCount, GAME_PLAYER, MAX_END_CARDS) && AreValidWeaves(r.cbWeaveCount, r.WeaveItem) &&
         IsChairOrNone(r.wAskedChair) && IsValidOffer(r.cbActionMask, r.HuOffer);
}

// Current chair and last player may both be none, but the banker must be a real chair. All discard
// slots are checked, including those past each chair's count. cbLeftCardCount and dwGameType pass
// as they come.
bool IsValidRecord(const tagScenePlay& r) {
  return IsValidChair(r.wBankerChair) && IsChairOrNone(r.wCurrentChair) && IsChairOrNone(r.wOutCardChair) &&
         IsCardOrNone(r.cbOutCard) && IsValidHistogram(r.cbCardIndex) &&
         AreCountsAtMost(r.cbCardCount, GAME_PLAYER, MAX_END_CARDS) && AreValidWeaves(r.cbWeaveCount, r.WeaveItem) &&
         AreCountsAtMost(r.cbDiscardCount, GAME_PLAYER, MAX_DISCARD) &&
         AreCardsOrNone(&r.cbDiscardCard[0][0], sizeof(r.cbDiscardCard)) && IsCardOrNone(r.cbActionCard) &&
         IsValidOffer(r.cbActionMask, r.HuOffer);
}

// With the exact rule a 4-byte SC_OUT_CARD is refused, as its record has 3 bytes. With the minimum
// rule a 10-byte SC_BANKER is taken and its first 2 bytes are used.
ReadResult ReadServerMessage(std::uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out) {
  constexpr SizeRule exact = SizeRule::Exact, atLeast = SizeRule::AtLeast;
  switch (subCmd) {
    case SC_GAME_START: return TakeRecord<tagGameStart>(data, size, exact, out);
    case SC_PLAY_START: return TakeRecord<tagPlayStart>(data, size, exact, out);
    case SC_OPERATE_NOTIFY: return TakeRecord<tagOperateNotify>(data, size, exact, out);
    case SC_OUT_CARD: return TakeRecord<tagOutCard>(data, size, exact, out);
    case SC_SEND_CARD: return TakeRecord<tagSendCard>(data, size, exact, out);
    case SC_EXTRA_CARD: return TakeRecord<tagExtraCard>(data, size, exact, out);
    case SC_OPERATE_RESULT: return TakeRecord<tagOperateResult>(data, size, exact, out);
    case SC_OPENING_RESULT: return TakeRecord<tagOpeningResult>(data, size, exact, out);
    case SC_OPENING_NOTIFY: return TakeRecord<tagOpeningNotify>(data, size, exact, out);
    case SC_GAME_END: return TakeRecord<tagGameEnd>(data, size, exact, out);
    case SC_GAME_TYPE: return TakeRecord<tagGameType>(data, size, atLeast, out);
    case SC_TYPE_CHOICE: return TakeRecord<tagTypeChoice>(data, size, atLeast, out);
    case SC_BANKER: return TakeRecord<tagBanker>(data, size, atLeast, out);
    default: return ReadResult::Unknown;
  }
}

// Scenes have no minimum rule: any difference in length is refused. A status outside the three
// gives Unknown.
ReadResult ReadScene(std::uint8_t status, const void* data, std::size_t size, SceneRecord& out) {
  switch (status) {
    case GS_FREE: return TakeRecord<tagSceneFree>(data, size, SizeRule::Exact, out);
    case GS_OPENING: return TakeRecord<tagSceneOpening>(data, size, SizeRule::Exact, out);
    case GS_PLAYING: return TakeRecord<tagScenePlay>(data, size, SizeRule::Exact, out);
    default: return ReadResult::Unknown;
  }
}

}  // namespace orrick
