// The wild-tile programs on the shared test-support layer: a build's dialog
// seated at a table of four (the family's harness), a table script played
// through its program, and a pixel count for the programs' pictures. The build's program folder is ProgramDir<Build>(),
// defined by the test file of each program.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "keswin/app/GameClientDlg.h"
#include "mahjong/testing/FourSeatHarness.h"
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
using TableOptions = mahjong::test::SeatOptions;
using mahjong::test::FourSeats;

template <class Build>
using SeatedBuild = mahjong::test::FourSeatHarness<common::TGameClientApp<TGameClientDlg<Build>>, TGameClientDlg<Build>>;

template <class Build>
class TAppHarness : public SeatedBuild<Build> {
  using Base = SeatedBuild<Build>;

 public:
  explicit TAppHarness(const TableOptions& options = {}) : Base(Folders<Build>(), options) {}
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
