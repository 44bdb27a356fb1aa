// A mahjong client's game dialog seated at a table of four for its tests,
// fuzz targets and benchmarks: the player in chair 2, every seat playing,
// records given as a struct or as bytes, scenes, the view and the chat
// written so far. Leaves out the program's folders: each client names its
// own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/frame/testing/TableHarness.h"

namespace mahjong::test {

inline constexpr WORD kMe = 2;

// What differs between the tables the tests seat.
struct SeatOptions {
  int screenWidth = 1920;
  int screenHeight = 1080;
  bool watching = false;
  WORD tableKind = 0;
  BYTE autoReady = 0;
};

inline tctest::TableOptions FourSeats(const SeatOptions& o) {
  tctest::TableOptions t;
  t.screenWidth = o.screenWidth;
  t.screenHeight = o.screenHeight;
  t.meChair = kMe;
  t.watching = o.watching;
  t.tableKind = o.tableKind;
  t.autoReady = o.autoReady;
  t.names = {"东家", "南家", "玩家", "北家"};
  t.genders = {1, 2, 1, 2};
  return t;
}

template <class App, class Dlg>
class FourSeatHarness : public tctest::TableHarness<App, Dlg> {
  using Base = tctest::TableHarness<App, Dlg>;

 public:
  FourSeatHarness(const tctest::ClientFolders& folders, const SeatOptions& options)
      : Base(folders, FourSeats(options)) {
    for (WORD chair = 0; chair < 4; ++chair) this->dlg->OnLinkUserStatus(chair, US_PLAYING);
    this->host.Pump();
  }
  template <class T>
  bool Msg(WORD sub, const T& r) {
    return this->dlg->OnGameCommand(sub, &r, sizeof(r));
  }
  bool SendBytes(WORD sub, const std::vector<std::uint8_t>& bytes) {
    return this->dlg->OnGameCommand(sub, bytes.data(), static_cast<WORD>(bytes.size()));
  }
  template <class T>
  bool Scene(BYTE status, const T& r) {
    return this->dlg->OnGameScene(status, this->dlg->IsLookonMode(), &r, sizeof(r));
  }
  auto& View() { return this->dlg->m_GameClientView; }
  // The chat lines written so far, as one text.
  std::string Chat() const {
    std::string all;
    for (const auto& run : this->dlg->GetChatLines()) all += run.text;
    return all;
  }
};

}  // namespace mahjong::test
