// Mabrel's dialog seated at a table of four through the frame, the player
// in chair 2 (view seat 2), every seat playing; the built program's folders.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mabrel/app/GameClientDlg.h"
#include "platform/frame/testing/Program.h"
#include "platform/frame/testing/RecordingLink.h"

namespace mabrel::test {

inline constexpr WORD kMe = 2;

inline tctest::TableOptions FourSeats(int screenWidth = 1920, bool watching = false) {
  tctest::TableOptions t;
  t.screenWidth = screenWidth;
  t.screenHeight = screenWidth > 1024 ? 1080 : screenWidth * 3 / 4;
  t.meChair = kMe;
  t.watching = watching;
  t.names = {"东家", "南家", "玩家", "北家"};
  t.genders = {1, 2, 1, 0};
  return t;
}

class DialogHarness : public tctest::TableHarness<CGameClientApp, CGameClientDlg> {
 public:
  explicit DialogHarness(int screenWidth = 1920, bool watching = false)
      : TableHarness(tctest::Program(), FourSeats(screenWidth, watching)) {
    for (WORD chair = 0; chair < 4; ++chair) dlg->OnLinkUserStatus(chair, US_PLAYING);
    host.Pump();
    requests.clear();
  }
  CGameClientView& View() { return dlg->m_GameClientView; }
  std::string Chat() const {
    std::string all;
    for (const auto& run : dlg->GetChatLines()) all += run.text;
    return all;
  }
  // Requests since the last call, then forgotten.
  std::vector<tctest::SentRequest> Sent() {
    host.Pump();
    std::vector<tctest::SentRequest> out;
    out.swap(requests);
    return out;
  }
  void Tick(WORD chair, UINT seconds, UINT id) { dlg->OnSeatTimer(chair, seconds, id); }
};

}  // namespace mabrel::test
