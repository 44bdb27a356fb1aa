/*
 * Turns raw server bytes into typed records and builds the client's requests. The two Read
 * functions pick a record type by sub-command or scene status and hand the bytes to TakeRecord,
 * which asks the matching IsValidRecord overload about the values before the record reaches the
 * caller. Nothing is kept between calls. A new message needs a struct, a place in the variant, a
 * range check and a case in the switch.
 */
#include "morvane/protocol/Protocol.h"

namespace morvane {

using mahjong::AreDice;
using mahjong::IsChair;
using mahjong::IsChairOrNone;
using mahjong::IsTerminated;
using mahjong::IsWallCount;
using mahjong::SizeRule;
using mahjong::TakeRecord;

namespace {

// The own hand of the exchange scenes: banker, current chair, wall count,
// the counted tiles and the current tile held apart.
template <class R>
bool IsExchangeTable(const R& r) {
  // The records are packed to one byte, so a 16-bit field can sit at an odd address, as the banker
  // does at offset 19 of tagSceneExchangeDice. The locals give the checks aligned copies.
  const uint16_t banker = r.wBankerUser, current = r.wCurrentUser;
  return IsChair(banker) && IsChairOrNone(current) && IsWallCount(r.cbLeftTileCount) &&
         Tiles::IsHiddenList(r.cbTileCount, r.cbTileData) && Tiles::IsTileOrNone(r.cbCurrentTile);
}

}  // namespace

// Range checks of the records of this client's own layout (found by TakeRecord).
bool IsValidRecord(const tagGameStart& r) { return Tiles::IsDeal(r); }

bool IsValidRecord(const tagSendCard& r) { return IsChair(r.wCurrentUser) && Tiles::IsTileOrNone(r.cbTileData); }

// The action mask is not checked, here or in the other records of this file that carry one.
bool IsValidRecord(const tagOperateNotify& r) { return Tiles::IsTileOrNone(r.cbActionTile); }

bool IsValidRecord(const tagGameEnd& r) {
  // Each final hand is checked together with its count. The dealt and exchanged tiles have no
  // count, so each table is checked as one flat run of bytes, 4 x 14 and 4 x 3, in which 0 marks
  // an empty slot.
  return Tiles::AreTileLists(r.cbTileCount, r.cbTileData) &&
         Tiles::AreTilesOrNone(&r.cbDealtTiles[0][0], sizeof r.cbDealtTiles) &&
         Tiles::AreTilesOrNone(&r.cbExchangeTiles[0][0], sizeof r.cbExchangeTiles);
}

bool IsValidRecord(const tagPlayerHu& r) {
  const uint16_t provider = r.wProvideUser, voice = r.wVoiceUser;
  // A win needs a real tile and two real chairs, so neither 0 nor INVALID_CHAIR passes here,
  // unlike in the draw and notify records.
  if (!Tiles::IsTile(r.cbHuTile) || !IsChair(provider) || !IsChair(voice)) return false;
  // The text of every winner goes to the chat window as a string.
  for (int chair = 0; chair < GAME_PLAYER; ++chair)
    if (r.cbWinFlag[chair] != 0 && !IsTerminated(r.szHuText[chair])) return false;
  // The win codes stay unchecked, because a value outside HU_PICTURE_* changes nothing.
  return true;
}

bool IsValidRecord(const tagExchangeStart& r) {
  // The count is the length of the hand in cbTileData, so one above MAX_HAND would send a reader
  // of the list past the array.
  return AreDice(r.cbDieA, r.cbDieB) && Tiles::IsDeal(r) && r.cbTileCount <= MAX_HAND &&
         Tiles::IsTileOrNone(r.cbBankerTile);
}

bool IsValidRecord(const tagExchangeDice& r) {
  const uint16_t banker = r.wBankerUser, current = r.wCurrentUser;
  return AreDice(r.cbDieA, r.cbDieB) && IsChair(banker) && IsChairOrNone(current);
}

// Seconds and frames pass with any value, 0 included.
bool IsValidRecord(const tagExchangeWait& r) { return AreDice(r.cbDieA, r.cbDieB); }
bool IsValidRecord(const tagExchangeChosen& r) { return IsChair(r.wChairID); }
// Any exchange code is valid: one outside 1 to 6 is recorded and changes no direction.
bool IsValidRecord(const tagExchangeResult&) { return true; }
bool IsValidRecord(const tagFacaiVoice& r) { return IsChair(r.wChairID); }

bool IsValidRecord(const tagSceneFree& r) { return IsChairOrNone(r.wChooserUser); }

bool IsValidRecord(const tagSceneOpeningDice& r) {
  const uint16_t banker = r.wBankerUser, current = r.wCurrentUser;
  return AreDice(r.cbDieA, r.cbDieB) && IsChair(banker) && IsChairOrNone(current);
}

bool IsValidRecord(const tagSceneExchange& r) { return AreDice(r.cbDieA, r.cbDieB) && IsExchangeTable(r); }

bool IsValidRecord(const tagSceneExchangeDice& r) {
  // This scene carries two pairs of dice, the second for the wall, and both must be in range.
  return AreDice(r.cbDieA, r.cbDieB) && AreDice(r.cbWallDieA, r.cbWallDieB) && IsExchangeTable(r);
}

bool IsValidRecord(const tagScenePlay& r) {
  // MELD_KINDS names the chi, peng, fill and gang bits for the check of the melds on the table.
  return AreDice(r.cbWallDieA, r.cbWallDieB) && Tiles::IsPlayTable(r, MELD_KINDS) &&
         Tiles::IsTileOrNone(r.cbCurrentTile);
}

// A size that differs from the struct by even one byte is refused, so a change to a packed struct
// changes what the client accepts.
ReadResult ReadServerMessage(uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out) {
  constexpr SizeRule exact = SizeRule::Exact;
  switch (subCmd) {
    case SC_GAME_START: return TakeRecord<tagGameStart>(data, size, exact, out);
    case SC_OUT_CARD: return TakeRecord<tagOutCard>(data, size, exact, out);
    case SC_SEND_CARD: return TakeRecord<tagSendCard>(data, size, exact, out);
    case SC_OPERATE_NOTIFY: return TakeRecord<tagOperateNotify>(data, size, exact, out);
    case SC_OPERATE_RESULT: return TakeRecord<tagOperateResult>(data, size, exact, out);
    case SC_GAME_END: return TakeRecord<tagGameEnd>(data, size, exact, out);
    case SC_PLAYER_HU: return TakeRecord<tagPlayerHu>(data, size, exact, out);
    case SC_TRUSTEE: return TakeRecord<tagTrustee>(data, size, exact, out);
    case SC_EXCHANGE_START: return TakeRecord<tagExchangeStart>(data, size, exact, out);
    case SC_EXCHANGE_DICE: return TakeRecord<tagExchangeDice>(data, size, exact, out);
    case SC_EXCHANGE_WAIT: return TakeRecord<tagExchangeWait>(data, size, exact, out);
    case SC_GAME_TYPE: return TakeRecord<tagGameType>(data, size, exact, out);
    case SC_TYPE_CHOICE: return TakeRecord<tagTypeChoice>(data, size, exact, out);
    case SC_BANKER: return TakeRecord<tagBanker>(data, size, exact, out);
    case SC_EXCHANGE_CHOSEN: return TakeRecord<tagExchangeChosen>(data, size, exact, out);
    case SC_EXCHANGE_RESULT: return TakeRecord<tagExchangeResult>(data, size, exact, out);
    case SC_FACAI_VOICE: return TakeRecord<tagFacaiVoice>(data, size, exact, out);
    default: return ReadResult::Ignored;  // no handler: accepted
  }
}

ReadResult ReadScene(uint8_t status, const void* data, std::size_t size, SceneRecord& out) {
  constexpr SizeRule exact = SizeRule::Exact;
  switch (status) {
    case GS_FREE: return TakeRecord<tagSceneFree>(data, size, exact, out);
    case GS_OPENING_DICE: return TakeRecord<tagSceneOpeningDice>(data, size, exact, out);
    case GS_EXCHANGE: return TakeRecord<tagSceneExchange>(data, size, exact, out);
    case GS_EXCHANGE_DICE: return TakeRecord<tagSceneExchangeDice>(data, size, exact, out);
    case GS_PLAYING: return TakeRecord<tagScenePlay>(data, size, exact, out);
    // A scene sets up the whole table, so an unlisted status is refused, while an unlisted message
    // above is passed over.
    default: return ReadResult::Unknown;
  }
}

Request BuildOutCard(uint8_t tile) { return mahjong::OutCardRequest(CS_OUT_CARD, tile); }
Request BuildOperate(uint8_t code, uint8_t tile) { return mahjong::OperateRequest(CS_OPERATE, code, tile); }
Request BuildTrustee(bool on) { return mahjong::TrusteeRequest(CS_TRUSTEE, on); }

// The array reference fixes the length at compile time: a caller with two tiles or a bare pointer
// does not compile. The tiles are sent in the order given.
Request BuildExchange(const uint8_t (&tiles)[EXCHANGE_COUNT]) {
  return mahjong::MakeRequest(CS_EXCHANGE, tagExchangeRequest{{tiles[0], tiles[1], tiles[2]}});
}

// The value is sent as it comes, since 0 is also a legal answer.
Request BuildGameType(uint32_t gameType) {
  return mahjong::MakeRequest(CS_GAME_TYPE, mahjong::tagGameTypeRequest{gameType});
}

}  // namespace morvane
