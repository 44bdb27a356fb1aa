// Feeds arbitrary sub-commands, statuses and bytes to the message and scene
// readers; whatever passes is used the way the handlers index with it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "lindrel/protocol/Protocol.h"

using namespace lindrel;

namespace {

volatile int g_sink;

// Boards per chair and the faces of the two tile sheets.
struct Seats {
  std::uint8_t boards[GAME_PLAYER][kBoardCells] = {};
  std::uint8_t items[ITEM_COUNT] = {};
  int faces[78] = {};
};

void UseBoard(Seats& seats, std::uint16_t chair, const std::uint8_t (&board)[kBoardCells]) {
  CGameRules rules;
  for (int i = 0; i < kBoardCells; ++i) {
    seats.boards[chair][i] = board[i];
    if (board[i] != kEmptyCell) g_sink = seats.faces[board[i]];
  }
  CellPoint first, second;
  if (rules.FindLinkablePair(ConstBoard(seats.boards[chair]), first, second)) {
    std::vector<CellPoint> path;
    rules.IsLinkable(ConstBoard(seats.boards[chair]), first, second, path, nullptr, nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint16_t selector = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
  const std::uint8_t* record = data + 2;
  const std::size_t length = size - 2;
  Seats seats;

  // Selector below 0x100 is a scene status, else the sub-command minus 0x100.
  if (selector < 0x100) {
    SceneRecord scene;
    if (ReadScene(static_cast<std::uint8_t>(selector), record, length, scene) != ReadResult::Ok) return 0;
    if (auto* s = std::get_if<tagSceneRacing>(&scene))
      for (std::uint16_t chair = 0; chair < GAME_PLAYER; ++chair) UseBoard(seats, chair, s->cbBoard[chair]);
    return 0;
  }
  ServerRecord message;
  if (ReadServerMessage(static_cast<std::uint16_t>(selector - 0x100), record, length, message) != ReadResult::Ok)
    return 0;
  if (auto* g = std::get_if<tagGameStart>(&message)) {
    UseBoard(seats, 0, g->cbBoard);
  } else if (auto* n = std::get_if<tagNewBoard>(&message)) {
    UseBoard(seats, n->wChair, n->cbBoard);
  } else if (auto* l = std::get_if<tagLinkMade>(&message)) {
    // The cells around a removed tile are repainted, a 3 x 3 block.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        seats.boards[l->wChair][(l->nFirstY + dy) * kBoardColumns + l->nFirstX + dx] = kEmptyCell;
    const std::uint8_t counter = LinkItemCounter(*l);
    if (counter < ITEM_COUNT) seats.items[counter] = l->cbItemCount;
  } else if (auto* o = std::get_if<tagSeatOut>(&message)) {
    seats.boards[o->wChair][0] = kEmptyCell;
  }
  return 0;
}
