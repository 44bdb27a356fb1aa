// The headless wild-tile dialog of a build fed arbitrary scenes, server
// messages, dialog messages and countdown ticks: the input's steps are read
// by common/testing/ClientFuzzSteps.h; a scene or message record's listed
// size is the size its reader wants.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "common/testing/ClientFuzzSteps.h"
#include "keswin/tests/AppHarness.h"
#include "platform/frame/testing/FuzzTable.h"

namespace keswin::fuzz {

// The size of the record the build's reader takes for a status or sub-command.
template <class Build>
std::size_t ListedSize(bool scene, std::uint16_t code) {
  static tctest::ReadableSizes sizes;
  return sizes.Find(scene, code, [](bool isScene, std::uint16_t c, const std::uint8_t* zeros, std::size_t size) {
    if (isScene) {
      typename Build::SceneRecord out;
      return Build::ReadGameScene(static_cast<std::uint8_t>(c), zeros, size, out) != ReadResult::BadSize;
    }
    typename Build::ServerRecord out;
    return Build::ReadMessage(c, zeros, size, out) != ReadResult::BadSize;
  });
}

template <class Build>
int RunSteps(const std::uint8_t* data, std::size_t size) {
  using Harness = test::TAppHarness<Build>;
  static Harness* const table = &tctest::FuzzTable<Harness, test::TableOptions>(800, 600);
  const ViewBuild& v = Build::kView;
  const UINT messages[] = {v.buttons[0].message, v.buttons[1].message, v.buttons[2].message, v.buttons[3].message,
                           v.buttons[4].message, v.outCardMessage,     v.tiles->claim.listenMessage,
                           v.tiles->claim.operateMessage};
  tctest::WalkClientSteps(data, size, ListedSize<Build>, [&messages](const tctest::ClientStep& s) {
    tctest::ApplyToFrameDialog(*table->dlg, s, messages, IDT_START, IDT_OPERATE);
  });
  tctest::EndClientInput(*table, data, size);
  tctest::ResetFuzzTable(*table);
  return 0;
}

}  // namespace keswin::fuzz
