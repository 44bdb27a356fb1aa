// The wild-tile programs on the shared test-support layer: a build's dialog
// seated at a table of four (the player in chair 2, every seat playing), a
// table script played through its program, and a pixel count for the
// programs' pictures. The build's program folder is ProgramDir<Build>(),
// defined by the test file of each program.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "keswin/app/GameClientDlg.h"
#include "platform/frame/testing/TableHarness.h"
#include "platform/frame/testing/TableRun.h"
#include "win/surface.h"

namespace keswin::test {

using tctest::Data;
using tctest::SentRequest;

// A request without a record.
inline SentRequest Data(WORD sub) { return tctest::Data(sub, {}); }

template <class Build>
std::string ProgramDir();

template <class Build>
tctest::ClientFolders Folders() {
  return {Build::kProgram, ProgramDir<Build>(), ""};
}

// What differs between the tables the tests seat.
struct TableOptions {
  int screenWidth = 1920;
  int screenHeight = 1080;
  bool watching = false;
  WORD tableKind = 0;
  BYTE autoReady = 0;
};

inline tctest::TableOptions FourSeats(const TableOptions& o) {
  tctest::TableOptions t;
  t.screenWidth = o.screenWidth;
  t.screenHeight = o.screenHeight;
  t.meChair = 2;
  t.watching = o.watching;
  t.tableKind = o.tableKind;
  t.autoReady = o.autoReady;
  t.names = {"东家", "南家", "玩家", "北家"};
  t.genders = {1, 2, 1, 2};
  return t;
}

template <class Build>
class TAppHarness : public tctest::TableHarness<common::TGameClientApp<TGameClientDlg<Build>>, TGameClientDlg<Build>> {
  using Base = tctest::TableHarness<common::TGameClientApp<TGameClientDlg<Build>>, TGameClientDlg<Build>>;

 public:
  explicit TAppHarness(const TableOptions& options = {}) : Base(Folders<Build>(), FourSeats(options)) {
    for (WORD chair = 0; chair < 4; ++chair) this->dlg->OnLinkUserStatus(chair, US_PLAYING);
    this->host.Pump();
  }
  bool SendBytes(WORD sub, const std::vector<std::uint8_t>& bytes) {
    return this->dlg->OnGameCommand(sub, bytes.data(), static_cast<WORD>(bytes.size()));
  }
  CGameClientView& View() { return this->dlg->m_GameClientView; }
  // The chat lines written so far, as one text.
  std::string Chat() const {
    std::string all;
    for (const auto& run : this->dlg->GetChatLines()) all += run.text;
    return all;
  }
};

template <class Build>
class TTableRun : public tctest::TableRun<common::TGameClientApp<TGameClientDlg<Build>>, TGameClientDlg<Build>> {
 public:
  TTableRun() : tctest::TableRun<common::TGameClientApp<TGameClientDlg<Build>>, TGameClientDlg<Build>>(Folders<Build>()) {}
};

// Pixels of `r` within `tolerance` of `colour` in each channel.
inline int CountNear(const gdi::Surface& s, const RECT& r, COLORREF colour, int tolerance = 12) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      if (!s.Contains(x, y)) continue;
      const COLORREF p = gdi::ColorrefFromPixel(s.At(x, y));
      n += std::abs(GetRValue(p) - GetRValue(colour)) <= tolerance &&
           std::abs(GetGValue(p) - GetGValue(colour)) <= tolerance &&
           std::abs(GetBValue(p) - GetBValue(colour)) <= tolerance;
    }
  return n;
}

}  // namespace keswin::test
