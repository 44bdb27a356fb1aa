// The headless wild-tile dialog of a build fed arbitrary scenes, server
// messages, dialog messages and countdown ticks. Input: a run of steps, each
//   [op] [code lo] [code hi] [length] [length bytes of record]
// op & 3: 0 a scene (code = status), 1 a server message (code = sub-command),
// 2 a dialog message (code picks it; the record's first bytes are wParam and
// lParam), 3 a tick of a seat countdown (code: its chair in the low byte and
// seconds left in the high byte; the record's first byte picks the start or
// the turn countdown). With op & 0x80 a scene or message record takes the
// size its reader wants, padded with the input's bytes. At most 48 steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "keswin/tests/AppHarness.h"

namespace keswin::fuzz {

// The size of the record the build's reader takes for a status or sub-command.
template <class Build>
std::size_t ListedSize(bool scene, std::uint16_t code) {
  for (std::size_t size = 0; size <= 512; ++size) {
    const std::vector<std::uint8_t> zeros(size);
    if (scene) {
      typename Build::SceneRecord out;
      if (Build::ReadGameScene(static_cast<std::uint8_t>(code), zeros.data(), size, out) != ReadResult::BadSize)
        return size;
    } else {
      typename Build::ServerRecord out;
      if (Build::ReadMessage(code, zeros.data(), size, out) != ReadResult::BadSize) return size;
    }
  }
  return 0;
}

template <class Build>
int RunSteps(const std::uint8_t* data, std::size_t size) {
  using Harness = test::TAppHarness<Build>;
  // One table for the whole run, never torn down: its sound library must stay
  // mapped while the fuzzer runs.
  static Harness* table = [] {
    test::TableOptions options;
    options.screenWidth = 800;
    options.screenHeight = 600;
    auto* t = new Harness(options);
    t->app->m_pMainWnd = nullptr;
    return t;
  }();
  const ViewBuild& v = Build::kView;
  const UINT messages[] = {v.buttons[0].message, v.buttons[1].message, v.buttons[2].message, v.buttons[3].message,
                           v.buttons[4].message, v.outCardMessage,     v.tiles->claim.listenMessage,
                           v.tiles->claim.operateMessage};
  std::size_t at = 0;
  int steps = 0;
  while (at + 4 <= size && steps++ < 48) {
    Harness& t = *table;
    const std::uint8_t op = data[at];
    const std::uint16_t code = static_cast<std::uint16_t>(data[at + 1] | data[at + 2] << 8);
    std::size_t length = data[at + 3];
    at += 4;
    const bool scene = (op & 3) == 0;
    if ((op & 0x80) && (op & 3) < 2) length = ListedSize<Build>(scene, code);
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
        t.dlg->SendMessage(messages[code % std::size(messages)], wp, lp);
        break;
      }
      default: {
        const UINT id = !record.empty() && (record[0] & 1) ? IDT_START : IDT_OPERATE;
        UINT left = code >> 8;
        // The start countdown running out closes the client: the table stays.
        if (id == IDT_START && left == 0) left = 1;
        t.dlg->OnSeatTimer(static_cast<WORD>(code & 0xFF), left, id);
        break;
      }
    }
  }
  table->host.Pump();
  return 0;
}

}  // namespace keswin::fuzz
