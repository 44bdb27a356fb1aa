// Ardlow's dialog on the headless host, seated at a three-chair table
// through the frame (hgetest::EngineTable), with the records the tests send
// and a listener for the scene's button messages.
#pragma once

#include <cstring>
#include <utility>
#include <vector>

#include "ardlow/app/GameClientDlg.h"
#include "common/testing/RecordWriter.h"
#include "hge/testing/TableHarness.h"
#include "platform/frame/testing/Program.h"

namespace ardlow::test {

using tctest::SentRequest;

inline void PrepareProgram(host::HeadlessHost& host, const tctest::TempDir& scratch) {
  hgetest::PrepareProgram(host, scratch, tctest::Program(), g_TableScene);
}

class Table : public hgetest::EngineTable<CGameClientApp, CGameClientDlg> {
 public:
  Table() : EngineTable(tctest::Program(), g_TableScene) { Seat(3); }

  // Seats three users; the player sits in `me`.
  void Seat(int count, bool watching = false, WORD me = 1, WORD kind = 0, BYTE autoReady = 0) {
    tctest::TableOptions options;
    options.watching = watching;
    options.meChair = me;
    options.tableKind = kind;
    options.autoReady = autoReady;
    EngineTable::Seat(count, options);
  }
  // A fresh hand: the dialog and the scene as after the start button.
  void Fresh() {
    dlg->ResetGameClient();
    dlg->KillGameTimer(0);
    g_TableScene.ResetScene();
    dlg->m_cbTrustee = 0;
    TakeRequests();
  }
  bool Raw(WORD sub, const std::vector<std::uint8_t>& bytes) {
    return dlg->OnGameCommand(sub, bytes.data(), static_cast<WORD>(bytes.size()));
  }
};

inline Table& SharedTable() { return hgetest::SharedTable<Table>(); }
inline void DropSharedTable() { hgetest::DropSharedTable<Table>(); }

// Records.
inline CMD_S_GameStart GameStart(WORD firstCaller, const std::vector<BYTE>& mine, WORD me = 1) {
  CMD_S_GameStart r{};
  r.wFirstCaller = firstCaller;
  for (std::size_t i = 0; i < mine.size() && i < kMaxHandCards; ++i) r.cbCardData[me][i] = mine[i];
  r.lBaseScore = 10;
  return r;
}
inline std::vector<std::uint8_t> OutCard(const std::vector<BYTE>& cards, WORD next, WORD chair) {
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(cards.size()), static_cast<std::uint8_t>(next & 0xFF),
                                  static_cast<std::uint8_t>(next >> 8), static_cast<std::uint8_t>(chair & 0xFF),
                                  static_cast<std::uint8_t>(chair >> 8)};
  bytes.insert(bytes.end(), cards.begin(), cards.end());
  return bytes;
}

}  // namespace ardlow::test
