/*
 * Turns raw bytes from the server into typed records. ReadServerMessage chooses the record type by
 * sub-command and ReadScene by game status, and both hand the bytes to TakeRecord. The
 * IsValidRecord overloads hold the range rules of each type, built from a few shared helpers for
 * chairs, cards, counts and win layouts. Fields that no rule mentions stay as the server sent
 * them, so code that uses them must cope with any value. Nothing here keeps state between calls.
 */
#include "quenbry/protocol/Protocol.h"

namespace quenbry {

namespace {

using zipai::AreCardsOrNone;
using zipai::IsChairOrNone;
using zipai::IsValidChair;
using zipai::IsValidHistogram;

bool AreCountsAtMost(const std::uint8_t* counts, std::size_t n, std::uint8_t limit) {
  for (std::size_t i = 0; i < n; ++i)
    if (counts[i] > limit) return false;
  return true;
}

// The offered win layout is read only when the mask offers ACT_HU.
bool IsValidOffer(std::uint8_t mask, const std::uint8_t rows[HU_ROWS][MAX_WEAVE_CARDS]) {
  return (mask & ACT_HU) == 0 || IsValidHuLayout(rows);
}

// LAUGH_HU_CHAIR is 5, a marker and not a seat: a winner that passes here needs IsValidChair
// before it may index a per-chair array.
bool IsWinnerChair(std::uint16_t chair) { return IsChairOrNone(chair) || chair == LAUGH_HU_CHAIR; }

}  // namespace

// All card slots are checked, including those past the count. The kind and the conceal flags are
// not, so code that switches on the kind needs a default.
bool IsValidWeave(const tagWeaveItem& weave) {
  return weave.cbCardCount <= MAX_WEAVE_CARDS && IsCardOrNone(weave.cbCenterCard) &&
         AreCardsOrNone(weave.cbCardData, MAX_WEAVE_CARDS);
}

bool IsValidHuLayout(const std::uint8_t rows[HU_ROWS][MAX_WEAVE_CARDS]) {
  return AreCardsOrNone(&rows[0][0], HU_ROWS * MAX_WEAVE_CARDS);
}

// A card slot may be none, which lets a deal of 21 cards pass with its last slot empty.
bool IsValidRecord(const tagGameStart& r) {
  return IsValidChair(r.wBankerChair) && IsValidChair(r.wCurrentChair) && AreCardsOrNone(r.cbCardData, MAX_DEAL) &&
         IsValidOffer(r.cbActionMask, r.cbHuCards);
}

// tagPlayStart derives from tagGameStart, so without this overload a call would silently fall back
// to the base's checks and test fields that play start does not use.
bool IsValidRecord(const tagPlayStart& r) { return IsValidChair(r.wCurrentChair) && r.wGameType <= MAX_GAME_TYPE; }

bool IsValidRecord(const tagOperateNotify& r) {
  return IsCardOrNone(r.cbActionCard) && IsValidOffer(r.cbActionMask, r.cbHuCards);
}

bool IsValidRecord(const tagOutCard& r) { return IsValidChair(r.wOutCardChair) && IsValidCard(r.cbOutCard); }
bool IsValidRecord(const tagSendCard& r) { return IsValidChair(r.wCurrentChair); }

// sizeof gives the number of cards only because these arrays hold single bytes.
bool IsValidRecord(const tagOperateResult& r) {
  return IsValidChair(r.wOperateChair) && IsValidChair(r.wProvideChair) && IsCardOrNone(r.cbOperateCard) &&
         AreCardsOrNone(r.cbExtraCard, sizeof(r.cbExtraCard)) && AreCardsOrNone(r.cbWeaveCards, sizeof(r.cbWeaveCards));
}

// This overload also hides the base's one: the extra and weave cards of this record are not read,
// and junk in them must not cause a refusal.
bool IsValidRecord(const tagDeclaredWeave& r) {
  return IsValidChair(r.wOperateChair) && IsValidChair(r.wProvideChair) && IsCardOrNone(r.cbOperateCard);
}

bool IsValidRecord(const tagTrustee& r) { return IsValidChair(r.wChair); }

bool IsValidRecord(const tagGameEnd& r) {
  if (!IsWinnerChair(r.wWinChair)) return false;
  // Either the end kind or the winner marks a 笑胡, and only then must the laughing chair be a seat.
  const bool laughHu = r.cbEndKind == 8 || r.wWinChair == LAUGH_HU_CHAIR;
  if (laughHu && !IsValidChair(r.wLaughChair)) return false;
  if (!AreCountsAtMost(r.cbCardCount, GAME_PLAYER, MAX_END_CARDS)) return false;
  if (!AreCardsOrNone(&r.cbCardData[0][0], sizeof(r.cbCardData))) return false;
  // With no winner in a seat the record passes here with its centre cards, card counts and win
  // layout unchecked. Code that reads them must test the winner first.
  if (!IsValidChair(r.wWinChair)) return true;
  return AreCardsOrNone(r.cbCenterCard, HU_ROWS) && AreCountsAtMost(r.cbWeaveCardCount, HU_ROWS, MAX_WEAVE_CARDS) &&
         IsValidHuLayout(r.cbWeaveCards);
}

bool IsValidRecord(const tagTurnCard& r) { return IsValidCard(r.cbCard) && IsValidChair(r.wChair); }
bool IsValidRecord(const tagTurnedToStrip& r) { return IsValidChair(r.wChair) && IsValidCard(r.cbCard); }
bool IsValidRecord(const tagOutToStrip&) { return true; }
bool IsValidRecord(const tagOwnTurn&) { return true; }
bool IsValidRecord(const tagLaughHu& r) { return IsValidChair(r.wLaughChair) && IsWinnerChair(r.wWinChair); }
bool IsValidRecord(const tagGameType& r) { return r.wGameType <= MAX_GAME_TYPE; }
bool IsValidRecord(const tagTypeChoice& r) { return IsValidChair(r.wChair); }
bool IsValidRecord(const tagBanker& r) { return IsChairOrNone(r.wBankerChair); }
bool IsValidRecord(const tagSceneFree& r) { return IsChairOrNone(r.wBankerChair); }

// The banker must be a seat, while the current and the discarding chair may be none. Counts are
// limited before anything is indexed by them.
bool IsValidRecord(const tagScenePlay& r) {
  if (!IsValidChair(r.wBankerChair) || !IsChairOrNone(r.wCurrentChair) || !IsChairOrNone(r.wOutCardChair) ||
      !IsCardOrNone(r.cbOutCard) || !IsValidHistogram(r.cbCardIndex) ||
      !AreCountsAtMost(r.cbCardCount, GAME_PLAYER, MAX_HAND) ||
      !AreCountsAtMost(r.cbWeaveCount, GAME_PLAYER, MAX_WEAVE) ||
      !AreCountsAtMost(r.cbPlayedCount, GAME_PLAYER, MAX_PLAYED) ||
      !AreCardsOrNone(&r.cbPlayedCard[0][0], sizeof(r.cbPlayedCard)) || !IsCardOrNone(r.cbActionCard) ||
      r.wGameType > MAX_GAME_TYPE)
    return false;
  // This loop relies on the count check above, which keeps i inside the chair's row. Slots from
  // the count upward are left unchecked.
  for (std::uint16_t chair = 0; chair < GAME_PLAYER; ++chair)
    for (std::uint8_t i = 0; i < r.cbWeaveCount[chair]; ++i)
      if (!IsValidWeave(r.WeaveItem[chair][i])) return false;
  return true;
}

ReadResult ReadServerMessage(std::uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out) {
  constexpr SizeRule exact = SizeRule::Exact;
  switch (subCmd) {
    case SC_GAME_START: return TakeRecord<tagGameStart>(data, size, exact, out);
    case SC_PLAY_START: return TakeRecord<tagPlayStart>(data, size, exact, out);
    case SC_OPERATE_NOTIFY: return TakeRecord<tagOperateNotify>(data, size, exact, out);
    case SC_OUT_CARD: return TakeRecord<tagOutCard>(data, size, exact, out);
    case SC_SEND_CARD: return TakeRecord<tagSendCard>(data, size, exact, out);
    case SC_OPERATE_RESULT: return TakeRecord<tagOperateResult>(data, size, exact, out);
    case SC_DECLARED_WEAVE: return TakeRecord<tagDeclaredWeave>(data, size, exact, out);
    case SC_TRUSTEE: return TakeRecord<tagTrustee>(data, size, exact, out);
    case SC_GAME_END: return TakeRecord<tagGameEnd>(data, size, exact, out);
    case SC_TURN_CARD: return TakeRecord<tagTurnCard>(data, size, exact, out);
    case SC_TURNED_TO_STRIP: return TakeRecord<tagTurnedToStrip>(data, size, exact, out);
    case SC_OUT_TO_STRIP: return TakeRecord<tagOutToStrip>(data, size, exact, out);
    case SC_OWN_TURN: return TakeRecord<tagOwnTurn>(data, size, exact, out);
    // Ignored is returned whatever the size and content, unlike an unlisted sub-command, which
    // gives Unknown.
    case SC_IGNORED: return ReadResult::Ignored;
    case SC_LAUGH_HU: return TakeRecord<tagLaughHu>(data, size, exact, out);
    case SC_GAME_TYPE: return TakeRecord<tagGameType>(data, size, exact, out);
    case SC_TYPE_CHOICE: return TakeRecord<tagTypeChoice>(data, size, exact, out);
    case SC_BANKER: return TakeRecord<tagBanker>(data, size, exact, out);
    default: return ReadResult::Unknown;
  }
}

// The status decides the type before the bytes are looked at: 875 bytes fit status 100, but the
// same bytes with status 0 fail the size check.
ReadResult ReadScene(std::uint8_t status, const void* data, std::size_t size, SceneRecord& out) {
  switch (status) {
    case GS_FREE: return TakeRecord<tagSceneFree>(data, size, SizeRule::Exact, out);
    case GS_PLAYING: return TakeRecord<tagScenePlay>(data, size, SizeRule::Exact, out);
    default: return ReadResult::Unknown;
  }
}

}  // namespace quenbry
