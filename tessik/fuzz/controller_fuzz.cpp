// The controller of one headless table fed any scenes, server messages,
// countdown ticks and player answers: nothing crashes, and every card area
// keeps within its places.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tessik/tests/TableHarness.h"

namespace {

void CheckTable() {
  using namespace tessik;
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair)
    if (g_GameController.GetWeaveCount(chair) > MAX_WEAVES) __builtin_trap();
  for (const COutCardQueue& row : g_TableScene.m_OutCards)
    if (row.GetCount() > COutCardQueue::MAX_CARDS) __builtin_trap();
  for (int i = 0; i < CHandCardControl::MAX_COLUMNS; ++i)
    if (g_TableScene.m_HandCard.GetColumn(i).cbCount > 4) __builtin_trap();
  for (BYTE count : g_GameController.GetMyCounts())
    if (count > 4) __builtin_trap();
}

// A fresh hand on the table, each input's start: done as the input ends, so
// that what the input allocated is freed within it.
void Fresh(tessik::test::Table& table) {
  tessik::g_GameController.OnStart();
  tessik::g_GameController.ResetGameState();
  table.dlg->KillGameTimer(0);
  table.ForgetInput();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tessik;
  // One table for the whole run, taken down before the toolkit's own statics.
  static test::Table& table = []() -> test::Table& {
    test::Table& t = test::SharedTable();
    std::atexit(test::DropSharedTable);
    Fresh(t);
    return t;
  }();
  std::size_t i = 0;
  while (i + 2 <= size) {
    const std::uint8_t op = data[i], length = data[i + 1];
    i += 2;
    const std::size_t n = std::min<std::size_t>(length, size - i);
    const std::uint8_t* body = data + i;
    i += n;
    switch (op % 6) {
      case 0: table.dlg->OnGameScene(op & 0x80 ? tessik::GS_PLAYING : tessik::GS_FREE, op & 0x40, body, static_cast<WORD>(n)); break;
      case 1: table.dlg->OnGameCommand(static_cast<WORD>(101 + (op >> 3) % 13), body, static_cast<WORD>(n)); break;
      case 2: g_GameController.OnTimer(static_cast<WORD>(op >> 6), 200 + (op >> 3) % 3, n ? body[0] % 21 : 0); break;
      case 3: g_GameController.OnOperate(static_cast<WORD>(n ? body[0] : 0)); break;
      case 4: g_GameController.OnChiChoice((op >> 3) % 3, n ? body[0] : 0); break;
      case 5: g_GameController.OnHandCardClicked(n ? body[0] : 0, static_cast<WORD>(n > 1 ? body[1] : 0)); break;
    }
    CheckTable();
  }
  Fresh(table);
  return 0;
}
