// The headless Pallowe dialog fed arbitrary scenes, server messages,
// countdown ticks and the player's answers (the table's buttons, a panel's
// row, a discard, the record panel's timers): the input's steps are read by
// common/testing/ClientFuzzSteps.h. Nothing may crash, and every card
// control keeps within its places.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/testing/ClientFuzzSteps.h"
#include "pallowe/tests/TableHarness.h"

namespace {

using namespace pallowe;

std::size_t ListedSize(bool scene, std::uint16_t code) {
  if (scene) return code == pallowe::GS_FREE ? sizeof(tagStatusFree) : code == pallowe::GS_PLAYING ? sizeof(tagStatusPlay) : 0;
  switch (code) {
    case SC_GAME_START: return sizeof(CMD_S_GameStart);
    case SC_DISCARD: return sizeof(CMD_S_Discard);
    case SC_DRAW: return sizeof(CMD_S_Draw);
    case SC_OFFER: return sizeof(CMD_S_Offer);
    case SC_ACTION_RESULT: return sizeof(CMD_S_ActionResult);
    case SC_WINNING_HAND: return sizeof(CMD_S_WinningHand);
    case SC_HAND_END:
    case SC_HAND_END_NO_WINNER: return sizeof(CMD_S_HandEnd);
    default: return 0;
  }
}

// The player's answers: a step's code picks one, its record's first bytes
// are the answer's values.
void Answer(const tctest::ClientStep& s) {
  const auto byte = [&s](std::size_t i) -> std::uint8_t { return i < s.record.size() ? s.record[i] : 0; };
  CTableScene& scene = g_TableScene;
  switch (s.code % 12) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 6: scene.OnGuiCommand(IDC_START + s.code % 12); break;
    case 7: g_GameController.OnOperate(byte(0), byte(1)); break;
    case 8: g_GameController.OutCard(byte(0)); break;
    case 9: g_GameController.OnWindowTimer(byte(0) & 1 ? IDI_RECORD_IN : IDI_RECORD_OUT); break;
    case 10: scene.OnRightUp(static_cast<float>(byte(0) * 4), static_cast<float>(byte(1) * 3)); break;
    default:
      scene.OnLeftDown(static_cast<float>(byte(0) * 4), static_cast<float>(byte(1) * 3));
      scene.OnLeftUp(static_cast<float>(byte(2) * 4), static_cast<float>(byte(3) * 3));
      break;
  }
}

void CheckTable() {
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair)
    if (g_GameController.WeaveCount(chair) > MAX_WEAVES) __builtin_trap();
  for (const CHandColumn& c : g_TableScene.m_Columns)
    if (c.Count() > CHandColumn::kMaxCards) __builtin_trap();
  for (const CWeaveSlot& w : g_TableScene.m_Weaves)
    if (w.Count() > CWeaveSlot::kMaxCards) __builtin_trap();
  if (g_TableScene.m_Result.HandCount() > CResultDisplay::kMaxHands) __builtin_trap();
}

// A fresh hand on the table, each input's start: done as the input ends, so
// that what the input allocated is freed within it.
void Fresh(test::Table& table) {
  g_GameController.OnStart();
  g_GameController.ResetGameState();
  table.dlg->KillGameTimer(0);
  table.ForgetInput();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One table for the whole run, taken down before the toolkit's own statics.
  static test::Table& table = []() -> test::Table& {
    test::Table& t = test::SharedTable();
    std::atexit(test::DropSharedTable);
    t.Layout(CGameClientDlg::kWidth, CGameClientDlg::kHeight);
    Fresh(t);
    return t;
  }();
  tctest::WalkClientSteps(data, size, ListedSize, [](const tctest::ClientStep& s) {
    CGameClientDlg& dlg = *test::SharedTable().dlg;
    switch (s.kind) {
      case tctest::ClientStepKind::Scene:
        dlg.OnGameScene(static_cast<std::uint8_t>(s.code), s.watching, s.record.data(), s.Size());
        break;
      case tctest::ClientStepKind::ServerMessage: dlg.OnGameCommand(s.code, s.record.data(), s.Size()); break;
      case tctest::ClientStepKind::DialogMessage: Answer(s); break;
      case tctest::ClientStepKind::CountdownTick:
        dlg.OnSeatTimer(s.Chair(), s.SecondsLeft(), s.StartCountdown() ? IDI_START_GAME : IDI_TURN);
        break;
    }
    CheckTable();
  });
  // A frame for the inputs picked to draw: it costs as much as many steps.
  if (tctest::DrawsWindow(data, size)) table.Frame();
  Fresh(table);
  return 0;
}
