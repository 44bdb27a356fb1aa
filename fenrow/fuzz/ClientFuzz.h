// The client fuzz body of every flower build: the headless flower dialog of
// build TBuild fed arbitrary scenes, server messages, dialog messages and
// countdown ticks. The input's steps are read by
// common/testing/ClientFuzzSteps.h; the listed record sizes come from the
// build's scene and message lists. A target is one call:
// FuzzClient<Build>(data, size).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "common/testing/ClientFuzzSteps.h"
#include "fenrow/tests/ClientHarness.h"
#include "platform/frame/testing/FuzzTable.h"

namespace fenrow::fuzz {

// The size of the record of `list` whose key (kGameStatus or kSubCmd) is
// `code`; 0 when none is.
template <class... Records>
std::size_t ListedSize(MessageList<Records...>, std::uint16_t code) {
  std::size_t size = 0;
  auto key = [](auto* r) -> std::uint16_t {
    using R = std::remove_pointer_t<decltype(r)>;
    if constexpr (requires { R::kGameStatus; }) {
      return R::kGameStatus;
    } else {
      return R::kSubCmd;
    }
  };
  ((size = size ? size : key(static_cast<Records*>(nullptr)) == code ? sizeof(Records) : 0), ...);
  return size;
}

// The dialog messages that take the player's input (the card-face buttons
// only reload pictures).
inline constexpr UINT kDialogMessages[] = {IDM_START, IDM_OUT_CARD, IDM_OPERATE, IDM_TRUSTEE_ON, IDM_TRUSTEE_OFF};

// One table for the whole run. The music stream closes before the libraries'
// own objects go at exit (its windows are left: the toolkit's thread state is
// gone by then).
template <class Dialog>
apptest::TClientHarness<Dialog>& Table() {
  return tctest::FuzzTable<apptest::TClientHarness<Dialog>>(
      640, 480, [](apptest::TClientHarness<Dialog>& t) { t.dlg->StopMusic(); });
}

template <class Build>
int FuzzClient(const std::uint8_t* data, std::size_t size) {
  using Dialog = TGameClientDlg<Build>;
  auto listed = [](bool scene, std::uint16_t code) {
    return scene ? ListedSize(TSceneList<Build>{}, code) : ListedSize(typename TGameMessageList<Build>::type{}, code);
  };
  tctest::WalkClientSteps(data, size, listed, [](const tctest::ClientStep& s) {
    tctest::ApplyToFrameDialog(*Table<Dialog>().dlg, s, kDialogMessages, IDI_START_GAME, IDI_OPERATE);
  });
  tctest::EndClientInput(Table<Dialog>(), data, size);
  tctest::ResetFuzzTable(Table<Dialog>());
  return 0;
}

}  // namespace fenrow::fuzz
