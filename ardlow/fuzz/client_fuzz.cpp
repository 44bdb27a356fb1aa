// The headless Ardlow dialog fed arbitrary scenes, server messages, the
// player's actions, window timers and countdown ticks: the input's steps are
// read by common/testing/ClientFuzzSteps.h. Nothing may crash, no hand or
// count may pass 20 cards, and a frame still draws.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ardlow/controls/ControlMessages.h"
#include "ardlow/tests/TableHarness.h"
#include "common/testing/ClientFuzzSteps.h"

namespace {

using namespace ardlow;

std::size_t ListedSize(bool scene, std::uint16_t code) {
  if (scene) {
    switch (code) {
      case ardlow::GS_FREE: return sizeof(tagStatusFree);
      case ardlow::GS_CALL: return sizeof(tagStatusCall);
      case ardlow::GS_DOUBLE: return sizeof(tagStatusDouble);
      case ardlow::GS_PLAYING: return sizeof(tagStatusPlay);
      default: return 0;
    }
  }
  switch (code) {
    case SC_TRUSTEE: return sizeof(CMD_S_Trustee);
    case SC_GAME_START: return sizeof(CMD_S_GameStart);
    case SC_CALL_SCORE: return sizeof(CMD_S_CallScore);
    case SC_BANKER_INFO: return sizeof(CMD_S_BankerInfo);
    case SC_OUT_CARD: return sizeof(CMD_S_OutCardHead) + 2;
    case SC_PASS_CARD: return sizeof(CMD_S_PassCard);
    case SC_GAME_END: return sizeof(CMD_S_GameEnd);
    case SC_DOUBLE_START: return sizeof(CMD_S_DoubleStart);
    case SC_DOUBLE_RESULT: return sizeof(CMD_S_DoubleResult);
    case SC_FACAI_VOICE: return sizeof(CMD_S_FacaiVoice);
    default: return 0;
  }
}

// The player's actions: the step's code picks one, its record's first bytes
// are wParam; the quit after the end is left out (it closes the table).
constexpr UINT kMessages[] = {IDM_START,      IDM_OUT_CARD,   IDM_PASS_CARD,  IDM_CALL_SCORE,   IDM_HINT,
                              IDM_TRUSTEE,    IDM_SORT_CARDS, IDM_QUICK_PICK, IDM_SWITCH_TABLE, IDM_DOUBLE,
                              IDM_AFTER_END,  IDM_CARD_SELECTED, IDM_CARD_OUT};

void Act(CGameClientDlg& dlg, const tctest::ClientStep& s) {
  const std::uint16_t pick = s.code % (std::size(kMessages) + 3);
  if (pick == std::size(kMessages)) {
    dlg.OnTimer(IDI_DEAL);
  } else if (pick == std::size(kMessages) + 1) {
    dlg.OnTimer(IDI_MOST_CARD);
  } else if (pick == std::size(kMessages) + 2) {
    // Cards picked in the player's hand.
    const BYTE* cards = s.record.empty() ? nullptr : s.record.data() + 1;
    g_TableScene.Hand(1)->SetShootCards(cards, s.record.empty() ? 0 : static_cast<int>(s.record.size() - 1));
  } else {
    const UINT message = kMessages[pick];
    dlg.SendMessage(message, message == IDM_AFTER_END ? 1 : s.WParam(), 0);
  }
}

void Tick(CGameClientDlg& dlg, const tctest::ClientStep& s) {
  const UINT id = IDI_OUT_CARD + (s.record.empty() ? 0 : s.record[0] % 8);
  UINT left = s.code >> 8;
  if (id == IDI_START_GAME && left == 0) left = 1;  // would close the table
  dlg.OnSeatTimer(s.Chair(), left, id);
}

void CheckTable(const CGameClientDlg& dlg) {
  if (dlg.m_cbHandCount > kMaxHandCards || dlg.m_cbTurnCount > kMaxHandCards) __builtin_trap();
  for (BYTE count : dlg.m_cbCardCount)
    if (count > kMaxHandCards) __builtin_trap();
  for (WORD seat = 0; seat < 3; ++seat)
    if (g_TableScene.Hand(seat)->GetCardCount() > kMaxHandCards ||
        g_TableScene.Played(seat)->GetCardCount() > kMaxHandCards)
      __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One table for the whole run, taken down before the toolkit's own statics.
  static test::Table& table = []() -> test::Table& {
    test::Table& t = test::SharedTable();
    std::atexit(test::DropSharedTable);
    t.Layout(1194, 900);
    t.Fresh();
    return t;
  }();
  tctest::WalkClientSteps(data, size, ListedSize, [](const tctest::ClientStep& s) {
    CGameClientDlg& dlg = *test::SharedTable().dlg;
    switch (s.kind) {
      case tctest::ClientStepKind::Scene:
        dlg.OnGameScene(static_cast<std::uint8_t>(s.code), s.watching, s.record.data(), s.Size());
        break;
      case tctest::ClientStepKind::ServerMessage: dlg.OnGameCommand(s.code, s.record.data(), s.Size()); break;
      case tctest::ClientStepKind::DialogMessage: Act(dlg, s); break;
      case tctest::ClientStepKind::CountdownTick: Tick(dlg, s); break;
    }
    CheckTable(dlg);
  });
  // A frame now and then (picked by the input, so a saved one draws again):
  // drawing whatever the steps left must not fail either, but a frame costs
  // as much as many steps.
  if (tctest::DrawsWindow(data, size)) table.Frame();
  // A fresh table for the next input, made as this one ends, so that what
  // the input allocated is freed within it.
  table.Fresh();
  table.ForgetInput();
  return 0;
}
