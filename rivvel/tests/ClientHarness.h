// The mill dialog on the shared headless host, seated at a two-chair table
// through the frame with a link that records every request
// (tctest::TableHarness), and the records the tests send it.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "platform/frame/testing/Program.h"
#include "platform/frame/testing/TableHarness.h"
#include "rivvel/app/GameClientDlg.h"

namespace rivvel::apptest {

using tctest::Data;
using tctest::SentRequest;
using tctest::TableOptions;

constexpr WORD kMe = 1;
constexpr WORD kOther = 0;

inline TableOptions TwoChairs(bool watching = false) {
  TableOptions options;
  options.names = {"对家", "玩家"};
  options.watching = watching;
  return options;
}

class ClientHarness : public tctest::TableHarness<CGameClientApp, CGameClientDlg> {
 public:
  explicit ClientHarness(const TableOptions& options = TwoChairs())
      : TableHarness(tctest::Program(), options) {}
  CGameClientView& View() { return dlg->m_GameClientView; }
  CBoardControl& Board() { return dlg->m_GameClientView.m_Board; }
  // For a fresh table after a fuzz input: the clocks' timer, which only the
  // game's end stops.
  void OnNewTable() { dlg->KillTimer(IDI_CLOCK); }
  // A left click on the board's point (x, y).
  void ClickPoint(int x, int y) {
    host.Click(Board(), 55 + 62 * x, 58 + 62 * y);
    host.Pump();
  }
  std::string Chat() const {
    std::string text;
    for (const auto& run : dlg->GetChatLines()) text += run.text;
    return text;
  }
  int Played(const std::string& sound) const {
    const auto& played = dlg->GetPlayedSounds();
    return static_cast<int>(std::count(played.begin(), played.end(), sound));
  }
};

// No point on any line and no mill: every capture is allowed.
inline tagLineTables NoLines() {
  tagLineTables lines;
  std::memset(lines.cbLineTable, kLineAway, sizeof(lines.cbLineTable));
  std::memset(lines.cbLineCount, 0, sizeof(lines.cbLineCount));
  return lines;
}

inline tagGameStart Start(WORD seconds = 600, WORD black = kMe) { return tagGameStart{seconds, black}; }

inline tagPlacePiece Placed(BYTE x, BYTE y, WORD chair, WORD next, BYTE left0, BYTE left1, BYTE mill = 0) {
  tagPlacePiece r{};
  r.cbX = x;
  r.cbY = y;
  r.wPlaceChair = chair;
  r.wNextChair = next;
  r.wClock[0] = r.wClock[1] = 600;
  r.cbLeftCount[0] = left0;
  r.cbLeftCount[1] = left1;
  r.cbMillFlag = mill;
  r.Lines = NoLines();
  return r;
}

}  // namespace rivvel::apptest
