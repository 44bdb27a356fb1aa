// Nesbet's dialog seated at a table of four with the player in chair 2 and
// every seat playing (the family's harness), for the tests and the client
// fuzz target. The program folder is TC_PROGRAM_DIR of the target (PROGRAM
// nesbet).
#pragma once

#include "mahjong/testing/FourSeatHarness.h"
#include "nesbet/app/GameClientDlg.h"

namespace nesbet::test {

using mahjong::test::kMe;
using tctest::Data;
using tctest::SentRequest;
using HarnessOptions = mahjong::test::SeatOptions;

inline tctest::ClientFolders Folders() { return {"nesbet", TC_PROGRAM_DIR, ""}; }

class Harness : public mahjong::test::FourSeatHarness<CGameClientApp, CGameClientDlg> {
 public:
  explicit Harness(const HarnessOptions& options = {}) : FourSeatHarness(Folders(), options) {}
};

}  // namespace nesbet::test
