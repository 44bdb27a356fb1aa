// The headless flower dialog fed arbitrary scenes, server messages, dialog
// messages and countdown ticks. Input: a run of steps, each
//   [op] [code lo] [code hi] [length] [length bytes of record]
// op & 3: 0 a scene (code = status), 1 a server message (code = sub-command),
// 2 a dialog message (code picks it, the record's first bytes are wParam and
// lParam), 3 a tick of a seat countdown (code: its chair in the low byte and
// seconds left in the high byte; the record's first byte picks the start or
// the turn countdown). With op & 0x80 the record takes the
// exact size of the listed record of that status or sub-command, padded with
// the input's bytes (so the handlers past the size check are reached often).
// An input runs at most 48 steps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fenrow/tests/ClientHarness.h"

namespace {

using fenrow::apptest::ClientHarness;

std::size_t ListedSize(bool scene, std::uint16_t code) {
  if (scene) {
    switch (code) {
      case 0: return sizeof(fenrow::tagSceneFree);
      case 101: return sizeof(fenrow::tagSceneOpening);
      case 102: return sizeof(fenrow::tagScenePlay);
      default: return 0;
    }
  }
  switch (code) {
    case 98: return sizeof(fenrow::SC_GAME_START);
    case 99: return sizeof(fenrow::SC_PLAY_START);
    case 101: return sizeof(fenrow::SC_OUT_CARD);
    case 102: return sizeof(fenrow::SC_SEND_CARD);
    case 103: return sizeof(fenrow::SC_OPERATE_NOTIFY);
    case 104: return sizeof(fenrow::SC_OPERATE_RESULT);
    case 106: return sizeof(fenrow::SC_GAME_END);
    case 108: return sizeof(fenrow::SC_SEAT_FLAG);
    case 109: return sizeof(fenrow::tagNoticeInfo);
    case 112: return sizeof(fenrow::SC_EXTRA_CARDS);
    case 124: return sizeof(fenrow::SC_OPENING_RESULT);
    default: return 0;
  }
}

// The dialog messages that take the player's input (the card-face buttons
// only reload pictures).
constexpr UINT kDialogMessages[] = {fenrow::IDM_START, fenrow::IDM_OUT_CARD, fenrow::IDM_OPERATE,
                                    fenrow::IDM_TRUSTEE_ON, fenrow::IDM_TRUSTEE_OFF};
constexpr int kMaxSteps = 48;

// One table for the whole run. It is never torn down: its sound library,
// instrumented like the rest, must stay mapped while the fuzzer runs.
ClientHarness* Table() {
  static ClientHarness* table = [] {
    // A small screen: the window is maximised to it and repaints cheaply.
    fenrow::apptest::TableOptions options;
    options.screenWidth = 640;
    options.screenHeight = 480;
    auto* t = new ClientHarness(options);
    t->app->m_pMainWnd = nullptr;
    // The music stream closes before the libraries' own objects go at exit
    // (its windows are left: the toolkit's thread state is gone by then).
    std::atexit([] { Table()->dlg->m_MidiPlayer.Stop(false); });
    return t;
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  int steps = 0;
  while (at + 4 <= size && steps++ < kMaxSteps) {
    ClientHarness& t = *Table();
    const std::uint8_t op = data[at];
    const std::uint16_t code = static_cast<std::uint16_t>(data[at + 1] | data[at + 2] << 8);
    std::size_t length = data[at + 3];
    at += 4;
    const bool scene = (op & 3) == 0;
    if ((op & 0x80) && (op & 3) < 2) length = ListedSize(scene, code);
    std::vector<std::uint8_t> record(length);
    for (std::size_t i = 0; i < length && at < size; ++i) record[i] = data[at++];
    switch (op & 3) {
      case 0:
        t.dlg->OnGameScene(static_cast<BYTE>(code), (op & 0x40) != 0, record.data(), static_cast<WORD>(length));
        break;
      case 1:
        t.dlg->OnGameCommand(code, record.data(), static_cast<WORD>(length));
        break;
      case 2: {
        WPARAM wp = 0;
        LPARAM lp = 0;
        for (std::size_t i = 0; i < length && i < 4; ++i) wp |= static_cast<WPARAM>(record[i]) << (8 * i);
        for (std::size_t i = 4; i < length && i < 8; ++i) lp |= static_cast<LPARAM>(record[i]) << (8 * (i - 4));
        t.dlg->SendMessage(kDialogMessages[code % std::size(kDialogMessages)], wp, lp);
        break;
      }
      default: {
        const UINT id = !record.empty() && (record[0] & 1) ? fenrow::IDI_START_GAME : fenrow::IDI_OPERATE;
        UINT left = code >> 8;
        // The start countdown running out closes the client: the table stays.
        if (id == fenrow::IDI_START_GAME && left == 0) left = 1;
        t.dlg->OnSeatTimer(static_cast<WORD>(code & 0xFF), left, id);
        break;
      }
    }
  }
  Table()->host.Pump();
  return 0;
}
