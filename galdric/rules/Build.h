// The five-jing build: all five odd kinds 一 三 五 七 九 count fully in the hu
// value of a weave, so 一 and 九 take the values of 三 五 七. Cards, deck and
// records are the base build's. Its program treats every room as an ordinary
// one, keeps the seat counters after a hand, writes no chat line when a user
// sits down and moves a few texts of the table.
#pragma once

#include <cstdint>

#include "fenrow/rules/GameRules.h"

namespace galdric {

// Rows three, claimed four, five; columns 一 and 九, 三 五 七, red characters,
// other kinds; last jing column = 3 or more.
inline constexpr fenrow::HuTable kFiveJingHuTable = {{
    {{3, 4, 5, 0}, {3, 4, 5, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}},
    {{0, 12, 14, 0}, {0, 12, 14, 0}, {4, 4, 4, 4}, {2, 2, 2, 2}},
    {{28, 28, 28, 28}, {28, 28, 28, 28}, {8, 8, 8, 8}, {4, 4, 4, 4}},
}};

struct FiveJingBuild : fenrow::ThreeJingBuild {
  static constexpr const fenrow::HuTable& kHuTable = kFiveJingHuTable;

  static constexpr const char* kTitle = "Galdric";
  static constexpr std::uint32_t kTunes[3] = {1008, 1009, 1010};
  static constexpr fenrow::RoomPolicy kRoomPolicy = fenrow::RoomPolicy::kOrdinary;
  static constexpr bool kKeepSeatCounters = true;
  static constexpr bool kRereadDialect = true;
  static constexpr bool kQuietUserEnter = true;
  static constexpr unsigned kNoticeTimer = 88888;
  static constexpr const char* kFaceBTip = "使用柳爷子牌显示";
  static constexpr bool kDisableWindowsOnReset = true;
  static constexpr int kStackLineLeft = 80;
  static constexpr int kDrawnLineLeft = 40;
  static constexpr int kOptionIds[4] = {1006, 1007, 1003, 1008};
};

using CGameRules = fenrow::TGameRules<FiveJingBuild>;

}  // namespace galdric

extern template class fenrow::TGameRules<galdric::FiveJingBuild>;
