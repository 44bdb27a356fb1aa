/*
 * Turns server bytes into typed records and the player's actions into requests, keeping no state
 * between calls. The sub-command or scene status picks the record type that TakeRecord reads, and
 * the IsValidRecord overloads set the ranges for each type. Board and chair values are later used
 * as indexes, so those ranges must stay as tight as the arrays they index.
 */
#include "lindrel/protocol/Protocol.h"

#include <algorithm>
#include <cstring>

namespace lindrel {

bool IsValidBoard(const std::uint8_t (&board)[kBoardCells]) {
  for (int row = 0; row < kBoardRows; ++row)
    for (int column = 0; column < kBoardColumns; ++column) {
      // Row-major: column 2 of row 1 is cell 1 * 19 + 2 = 21.
      const std::uint8_t code = board[row * kBoardColumns + column];
      // An empty cell passes anywhere, including the outer ring, where a tile is refused.
      if (code == kEmptyCell) continue;
      if (!IsTileCode(code) || !IsInnerCell(column, row)) return false;
    }
  return true;
}

// ITEM_NONE and unknown indexes all become 3, so compare the result with ITEM_COUNT before
// indexing.
std::uint8_t LinkItemCounter(const tagLinkMade& r) { return r.cbItemIndex < ITEM_COUNT ? r.cbItemIndex : ITEM_COUNT; }

bool IsValidRecord(const tagGameStart& r) { return IsValidBoard(r.cbBoard); }

bool IsValidRecord(const tagGameEnd& r) {
  // Ranks 0 to 4 pass, and equal ranks are accepted.
  return std::all_of(std::begin(r.cbRank), std::end(r.cbRank), [](std::uint8_t rank) { return rank <= GAME_PLAYER; });
}

bool IsValidRecord(const tagSeatOut& r) { return IsValidChair(r.wChair); }

bool IsValidRecord(const tagLinkMade& r) {
  // Inner cells only, so the 3 x 3 block around either tile stays on the board. The item index is
  // left to LinkItemCounter.
  return IsValidChair(r.wChair) && IsInnerCell(r.nFirstX, r.nFirstY) && IsInnerCell(r.nSecondX, r.nSecondY);
}

bool IsValidRecord(const tagNewBoard& r) { return IsValidChair(r.wChair) && IsValidBoard(r.cbBoard); }

bool IsValidRecord(const tagSceneRacing& r) {
  // No upper limit on the step, since 30 or more has a meaning of its own.
  return r.nCountdownStep >= 0 && std::all_of(std::begin(r.cbBoard), std::end(r.cbBoard), IsValidBoard);
}

ReadResult ReadServerMessage(std::uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out) {
  switch (subCmd) {
    case SC_GAME_START: return TakeRecord<tagGameStart>(data, size, out);
    case SC_GAME_END: return TakeRecord<tagGameEnd>(data, size, out);
    case SC_SEAT_OUT: return TakeRecord<tagSeatOut>(data, size, out);
    case SC_LINK_MADE: return TakeRecord<tagLinkMade>(data, size, out);
    case SC_NEW_BOARD: return TakeRecord<tagNewBoard>(data, size, out);
    default: return ReadResult::Ignored;
  }
}

ReadResult ReadScene(std::uint8_t status, const void* data, std::size_t size, SceneRecord& out) {
  switch (status) {
    case GS_FREE: out = tagSceneFree{}; return ReadResult::Ok;
    case GS_RACING: return TakeRecord<tagSceneRacing>(data, size, out);
    default: return ReadResult::Ignored;
  }
}

Request BuildCountdown(std::int32_t step) {
  // Clamping first keeps the result within 0 to 30, so it fits the byte: step 12 gives 18, -5
  // gives 30 and 45 gives 0.
  const std::int32_t remaining = MAX_COUNTDOWN_STEP - std::clamp(step, 0, MAX_COUNTDOWN_STEP);
  return MakeRequest(CS_COUNTDOWN, tagCountdownRequest{static_cast<std::uint8_t>(remaining)});
}

Request BuildLink(std::uint8_t linkKind, CellPoint first, CellPoint second) {
  return MakeRequest(CS_LINK, tagLinkRequest{linkKind, {0, 0, 0}, first.x, first.y, second.x, second.y});
}

Request BuildUseCompass() { return MakeRequest(CS_USE_COMPASS); }

Request BuildShuffle(ConstBoard board) {
  tagShuffleRequest request;
  // The board is the whole record, so this copy sets every byte sent.
  std::memcpy(request.cbBoard, board.data(), kBoardCells);
  return MakeRequest(CS_SHUFFLE, request);
}

}  // namespace lindrel
