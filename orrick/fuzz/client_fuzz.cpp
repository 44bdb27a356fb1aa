// The headless character-card dialog fed arbitrary scenes, server messages,
// dialog messages and countdown ticks. Input: a run of steps, each
//   [op] [code lo] [code hi] [length] [length bytes of record]
// op & 3: 0 a scene (code = status), 1 a server message (code = sub-command),
// 2 a dialog message (code picks it, the record's first bytes are wParam and
// lParam), 3 a tick of a seat countdown (code: its chair in the low byte and
// seconds left in the high byte; the record's first byte picks the start or
// the turn countdown). With op & 0x80 the record takes the exact size of the
// listed record of that status or sub-command, padded with the input's bytes.
// An input runs at most 48 steps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "orrick/tests/ClientHarness.h"

namespace {

using orrick::apptest::ClientHarness;

std::size_t ListedSize(bool scene, std::uint16_t code) {
  using namespace orrick;
  if (scene) {
    switch (code) {
      case orrick::GS_FREE: return sizeof(tagSceneFree);
      case orrick::GS_OPENING: return sizeof(tagSceneOpening);
      case orrick::GS_PLAYING: return sizeof(tagScenePlay);
      default: return 0;
    }
  }
  switch (code) {
    case SC_GAME_START: return sizeof(tagGameStart);
    case SC_PLAY_START: return sizeof(tagPlayStart);
    case SC_OPERATE_NOTIFY: return sizeof(tagOperateNotify);
    case SC_OUT_CARD: return sizeof(tagOutCard);
    case SC_SEND_CARD: return sizeof(tagSendCard);
    case SC_EXTRA_CARD: return sizeof(tagExtraCard);
    case SC_OPERATE_RESULT: return sizeof(tagOperateResult);
    case SC_OPENING_RESULT: return sizeof(tagOpeningResult);
    case SC_OPENING_NOTIFY: return sizeof(tagOpeningNotify);
    case SC_GAME_END: return sizeof(tagGameEnd);
    case SC_GAME_TYPE: return sizeof(tagGameType);
    case SC_TYPE_CHOICE: return sizeof(tagTypeChoice);
    case SC_BANKER: return sizeof(tagBanker);
    default: return 0;
  }
}

// The dialog messages that take the player's input.
constexpr UINT kDialogMessages[] = {orrick::IDM_START,     orrick::IDM_GAME_TYPE_A, orrick::IDM_GAME_TYPE_B,
                                    orrick::IDM_AUTO_PLAY, orrick::IDM_OPERATE,     orrick::IDM_OUT_CARD};
constexpr int kMaxSteps = 48;

// One table for the whole run, never torn down: its sound library must stay
// mapped while the fuzzer runs.
ClientHarness* Table() {
  static ClientHarness* table = [] {
    orrick::apptest::TableOptions options;
    options.screenWidth = 640;
    options.screenHeight = 480;
    auto* t = new ClientHarness(options);
    t->app->m_pMainWnd = nullptr;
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
      case 1: t.dlg->OnGameCommand(code, record.data(), static_cast<WORD>(length)); break;
      case 2: {
        WPARAM wp = 0;
        LPARAM lp = 0;
        for (std::size_t i = 0; i < length && i < 4; ++i) wp |= static_cast<WPARAM>(record[i]) << (8 * i);
        for (std::size_t i = 4; i < length && i < 8; ++i) lp |= static_cast<LPARAM>(record[i]) << (8 * (i - 4));
        t.dlg->SendMessage(kDialogMessages[code % std::size(kDialogMessages)], wp, lp);
        break;
      }
      default: {
        const UINT id = !record.empty() && (record[0] & 1) ? orrick::IDI_START_GAME : orrick::IDI_OPERATE;
        UINT left = code >> 8;
        // The start countdown running out closes the client: the table stays.
        if (id == orrick::IDI_START_GAME && left == 0) left = 1;
        t.dlg->OnSeatTimer(static_cast<WORD>(code & 0xFF), left, id);
        break;
      }
    }
  }
  Table()->host.Pump();
  return 0;
}
