/*
 * Turns raw server bytes into typed records and client actions into outgoing requests.
 * ReadServerMessage and ReadScene pick a record type from the sub-command or game status and pass
 * the bytes to TakeRecord, TakeEmpty or TakeHistory, which fill a variant for the caller. The
 * IsValidRecord overloads hold the range rules of the fixed-size records, built from the small
 * array and chair tests. The Build functions go the other way and pair their arguments with a
 * command number. Nothing here keeps state between calls.
 */
#include "rivvel/protocol/Protocol.h"

#include <algorithm>
#include <cstring>

namespace rivvel {

namespace {

bool IsPhase(std::uint8_t phase) { return phase == PHASE_PLACING || phase == PHASE_MOVING; }

// Pieces left to place per chair: nine at most.
bool AreLeftCounts(const std::uint8_t (&left)[GAME_PLAYER]) {
  return std::all_of(std::begin(left), std::end(left), [](std::uint8_t n) { return n <= kMaxPlaced; });
}

// A cell is unmarked or carries the capture mark.
bool AreCaptureMarks(const std::uint8_t (&marks)[kCellCount]) {
  return std::all_of(std::begin(marks), std::end(marks), [](std::uint8_t m) { return m == 0 || m == kCaptureMark; });
}

// The board draws a cell's colour from its piece picture: empty, 1 or 2.
bool AreCellColors(const std::uint8_t (&cells)[kCellCount]) {
  return std::all_of(std::begin(cells), std::end(cells), [](std::uint8_t c) { return c <= kColorWhite; });
}

// A stepping chair and the chair whose clock runs next.
bool AreStepChairs(std::uint16_t stepChair, std::uint16_t nextChair) {
  return IsValidChair(stepChair) && IsChairOrNone(nextChair);
}

// The payload is not looked at: the type T alone tells the variant which message came.
template <class T>
ReadResult TakeEmpty(ServerRecord& out) {
  out = T{};
  return ReadResult::Ok;
}

// A history is a bare array of steps without a count of its own, so the size gives it: 3218 bytes
// are two steps of 1609, while 1700 leave 91 over and are refused. Size 0 is a valid empty
// history, even with a null pointer.
ReadResult TakeHistory(const void* data, std::size_t size, ServerRecord& out) {
  if (size % sizeof(tagStepRecord) != 0 || (size != 0 && data == nullptr)) return ReadResult::BadSize;
  tagGameHistory history;
  history.Steps.resize(size / sizeof(tagStepRecord));
  // Skipped for an empty history, where either pointer may be null; memcpy does not allow that
  // even for zero bytes.
  if (size != 0) std::memcpy(history.Steps.data(), data, size);
  // One malformed step refuses the whole history. The test runs on the local copy, so `out` keeps
  // its old value on failure.
  if (!std::all_of(history.Steps.begin(), history.Steps.end(), IsValidStep)) return ReadResult::BadContent;
  out = std::move(history);
  return ReadResult::Ok;
}

}  // namespace

bool IsValidRecord(const tagGameStart& r) { return IsValidChair(r.wBlackChair); }

bool IsValidRecord(const tagPlacePiece& r) {
  return IsBoardPoint(r.cbX, r.cbY) && AreStepChairs(r.wPlaceChair, r.wNextChair) && AreLeftCounts(r.cbLeftCount) &&
         IsPhase(r.cbPhase);
}

bool IsValidRecord(const tagRegretFailed&) { return true; }

// wStepCount has no upper limit here; CGameRules::UndoSteps cuts a count down to the length of its
// history.
bool IsValidRecord(const tagRegretResult& r) {
  return IsValidChair(r.wRegretChair) && IsChairOrNone(r.wNextChair) && AreLeftCounts(r.cbLeftCount) &&
         AreCaptureMarks(r.cbCaptureMark) && IsPhase(r.cbPhase);
}

bool IsValidRecord(const tagGameEnd& r) { return IsChairOrNone(r.wWinChair); }

bool IsValidRecord(const tagCapturePiece& r) {
  return IsBoardPoint(r.cbX, r.cbY) && AreStepChairs(r.wCaptureChair, r.wNextChair) && IsPhase(r.cbPhase) &&
         AreCaptureMarks(r.cbCaptureMark);
}

bool IsValidRecord(const tagMovePiece& r) {
  return IsBoardPoint(r.cbFromX, r.cbFromY) && IsBoardPoint(r.cbToX, r.cbToY) &&
         (r.cbFromX != r.cbToX || r.cbFromY != r.cbToY) && AreStepChairs(r.wMoveChair, r.wNextChair);
}

bool IsValidRecord(const tagSceneFree& r) { return IsChairOrNone(r.wBlackChair); }

// Both sets of capture marks and the cell colours must be in range here, because
// CGameRules::SetBoard would quietly turn other values into 0.
bool IsValidRecord(const tagScenePlay& r) {
  return IsValidChair(r.wBlackChair) && IsChairOrNone(r.wCurrentChair) && AreLeftCounts(r.cbLeftCount) &&
         AreCaptureMarks(r.cbCaptureMark) && IsPhase(r.cbPhase) && AreCaptureMarks(r.cbRulesCaptureMark) &&
         AreCellColors(r.cbCellColor);
}

ReadResult ReadServerMessage(std::uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out) {
  switch (subCmd) {
    case SC_GAME_START: return TakeRecord<tagGameStart>(data, size, out);
    case SC_PLACE_PIECE: return TakeRecord<tagPlacePiece>(data, size, out);
    case SC_REGRET_REQUEST: return TakeEmpty<tagRegretRequest>(out);
    case SC_REGRET_FAILED: return TakeRecord<tagRegretFailed>(data, size, out);
    case SC_REGRET_RESULT: return TakeRecord<tagRegretResult>(data, size, out);
    case SC_DRAW_REQUEST: return TakeEmpty<tagDrawRequest>(out);
    case SC_DRAW_REFUSED: return TakeEmpty<tagDrawRefused>(out);
    case SC_SWAP_COLOR: return TakeEmpty<tagSwapColor>(out);
    case SC_GAME_END: return TakeRecord<tagGameEnd>(data, size, out);
    case SC_GAME_HISTORY: return TakeHistory(data, size, out);
    case SC_CAPTURE_PIECE: return TakeRecord<tagCapturePiece>(data, size, out);
    case SC_MOVE_PIECE: return TakeRecord<tagMovePiece>(data, size, out);
    default: return ReadResult::Unknown;
  }
}

ReadResult ReadScene(std::uint8_t status, const void* data, std::size_t size, SceneRecord& out) {
  switch (status) {
    case GS_FREE: return TakeRecord<tagSceneFree>(data, size, out);
    case GS_PLAYING: return TakeRecord<tagScenePlay>(data, size, out);
    default: return ReadResult::Unknown;
  }
}

// Coordinates go out as given; IsBoardPoint is there for a caller that has to test them first.
Request BuildPlacePiece(std::uint8_t x, std::uint8_t y) { return MakeRequest(CS_PLACE_PIECE, tagPointRequest{x, y}); }
Request BuildRegretRequest() { return MakeRequest(CS_REGRET_REQUEST); }
// The cast is needed: the conditional yields an int, and brace initialisation rejects narrowing it
// to a byte.
Request BuildRegretAnswer(bool agree) { return MakeRequest(CS_REGRET_ANSWER, tagAnswerRequest{static_cast<std::uint8_t>(agree ? 1 : 0)}); }
Request BuildDrawRequest() { return MakeRequest(CS_DRAW_REQUEST); }
Request BuildDrawAnswer(bool agree) { return MakeRequest(CS_DRAW_ANSWER, tagAnswerRequest{static_cast<std::uint8_t>(agree ? 1 : 0)}); }
Request BuildGiveUp() { return MakeRequest(CS_GIVE_UP); }
Request BuildSwapColor() { return MakeRequest(CS_SWAP_COLOR); }
Request BuildCapturePiece(std::uint8_t x, std::uint8_t y) {
  return MakeRequest(CS_CAPTURE_PIECE, tagPointRequest{x, y});
}
// All four parameters have one type, so the compiler cannot catch swapped points; the order must
// follow the fields of tagMoveRequest.
Request BuildMovePiece(std::uint8_t fromX, std::uint8_t fromY, std::uint8_t toX, std::uint8_t toY) {
  return MakeRequest(CS_MOVE_PIECE, tagMoveRequest{fromX, fromY, toX, toY});
}

}  // namespace rivvel
