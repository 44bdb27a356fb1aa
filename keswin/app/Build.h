// The two wild-tile programs as build traits of one dialog: Keswin and
// Lorrum read records of different layouts (the game end, the scenes, the
// messages only one of them has) and analyse hands with different rules, so
// the dialog is a template on the trait (TGameClientDlg<Build>). What only
// the windows need is the run-time part the view, score window and option
// dialog take (ViewBuild, ScoreLayout, OptionBuild).
#pragma once

#include <cstdint>

#include "common/client/ClientDlgBase.h"
#include "keswin/app/ViewBuild.h"
#include "keswin/controls/Options.h"
#include "keswin/protocol/Protocol.h"
#include "keswin/rules/GameRules.h"
#include "keswin/rules/LorrumRules.h"

namespace keswin {

struct KeswinBuild {
  using Rules = CGameRules;
  using ServerRecord = keswin::ServerRecord;
  using SceneRecord = keswin::SceneRecord;
  static ReadResult ReadMessage(uint16_t sub, const void* data, std::size_t size, ServerRecord& out) {
    return keswin::ReadServerMessage(sub, data, size, out);
  }
  static ReadResult ReadGameScene(uint8_t status, const void* data, std::size_t size, SceneRecord& out) {
    return keswin::ReadScene(status, data, size, out);
  }

  static constexpr const char* kTitle = "Keswin";
  static constexpr const char* kProgram = "keswin";
  static constexpr uint8_t kNoLaizi = 0xFF;
  static constexpr common::ProfileKey kDialectOption{"GameOption", "Brenvik", 0};
  static constexpr const char* kVoiceFolder = "Sound\\Keswin";
  static constexpr const char* kDialect = "Brenvik话";
  static constexpr const ViewBuild& kView = kKeswinView;
  static constexpr const OptionBuild& kOptions = kKeswinOptions;
  static constexpr uint32_t kGameTypes[] = {GAME_TYPE_THREE_XING, GAME_TYPE_ALL_XING};

  // The pi and laizi come with SC_FLIP_TILE; the deal leaves them open.
  static constexpr bool kFlipAtDeal = false;
  // Where the programs' table rules differ (true is the other build's way):
  // start and the type choice clear the banker mark;
  static constexpr bool kClearsBankerMark = false;
  // the deal hides the switch button in an auto-ready or a match room;
  static constexpr bool kDealHidesSwitchInAutoOrMatchRoom = true;
  // the end of the deal and the playing scene hide it in an auto-ready room;
  static constexpr bool kAutoReadyHidesSwitchInPlay = false;
  // the game end hides the game-type buttons;
  static constexpr bool kHidesTypeButtonsAtEnd = false;
  // the free scene starts only the banker's countdown;
  static constexpr bool kStartCountdownForBankerOnly = false;
  // a watcher of the playing scene sees the hand when watchers may.
  static constexpr bool kWatcherSeesAllowedHand = false;
  // The meld displays carry the gang display flag (1 in type 1000).
  static constexpr bool kGangDisplayFlag = true;
  // The doubling counters: which view counter each message fills.
  static constexpr int kFanTwosCounter = kDouble1;
  static constexpr bool kResetCountersAtEnd = true;
  // A room of kind 4 asks for another table at the game end.
  static constexpr bool kSwitchTableInMatchRoom = true;
  // The chat line the ready request writes (none).
  static constexpr const char* kListenLine = nullptr;

  // `laiziAside`: laizi out of play beyond my hand and melds.
  static uint8_t AnalyseListen(const Rules& rules, uint32_t type, bool fanLimitPassed, Counts counts,
                               MeldList melds, int laiziAside) {
    if (type == GAME_TYPE_THREE_XING) return rules.AnalyseListen(counts, melds, 0, laiziAside);
    if (type == GAME_TYPE_ALL_XING && fanLimitPassed) return rules.AnalyseListenNoPi(counts, melds, 0, laiziAside);
    return ACT_NULL;
  }
  static bool DiscardKeepsReady(const Rules& rules, uint32_t, Counts counts, MeldList melds, uint8_t tile,
                                int laiziAside) {
    return DiscardKeepsReadyWith(rules, &Rules::AnalyseHuNoPi, counts, melds, tile, laiziAside);
  }
  static uint8_t AnalyseGang(Rules& rules, uint32_t, Counts counts, MeldList melds, tagGangInfo& info) {
    return rules.AnalyseGangTiles(counts, melds, info);
  }
  // Every gang makes a meld.
  static bool IsMeldlessGang(uint32_t, uint8_t, uint8_t) { return false; }
};

struct LorrumBuild {
  using Rules = lorrum::CGameRules;
  using ServerRecord = lorrum::ServerRecord;
  using SceneRecord = lorrum::SceneRecord;
  static ReadResult ReadMessage(uint16_t sub, const void* data, std::size_t size, ServerRecord& out) {
    return lorrum::ReadServerMessage(sub, data, size, out);
  }
  static ReadResult ReadGameScene(uint8_t status, const void* data, std::size_t size, SceneRecord& out) {
    return lorrum::ReadScene(status, data, size, out);
  }

  static constexpr const char* kTitle = "Lorrum";
  static constexpr const char* kProgram = "lorrum";
  static constexpr uint8_t kNoLaizi = 0;
  static constexpr common::ProfileKey kDialectOption{"GameOption", "Dunmere", 0};
  static constexpr const char* kVoiceFolder = "Sound\\Lorrum";
  static constexpr const char* kDialect = "Dunmere话";
  static constexpr const ViewBuild& kView = kLorrumView;
  static constexpr const OptionBuild& kOptions = kLorrumOptions;
  static constexpr uint32_t kGameTypes[] = {lorrum::GAME_TYPE_PLAIN, lorrum::GAME_TYPE_LAIZI,
                                            lorrum::GAME_TYPE_ONE_LAIZI};

  static constexpr bool kFlipAtDeal = true;
  static constexpr bool kClearsBankerMark = true;
  static constexpr bool kDealHidesSwitchInAutoOrMatchRoom = false;
  static constexpr bool kAutoReadyHidesSwitchInPlay = true;
  static constexpr bool kHidesTypeButtonsAtEnd = true;
  static constexpr bool kStartCountdownForBankerOnly = true;
  static constexpr bool kWatcherSeesAllowedHand = true;
  static constexpr bool kGangDisplayFlag = false;
  static constexpr int kFanTwosCounter = kCounter1;
  static constexpr bool kResetCountersAtEnd = false;
  static constexpr bool kSwitchTableInMatchRoom = false;
  static constexpr const char* kListenLine = "请选择胡口牌";

  // The game type picks the analysis: 1000 no laizi, 1001 up to four, 1002 one.
  static uint8_t AnalyseListen(const Rules& rules, uint32_t type, bool, Counts counts, MeldList melds,
                               int laiziAside) {
    switch (type) {
      case lorrum::GAME_TYPE_LAIZI: return rules.AnalyseListenLaizi(counts, melds, 0, laiziAside);
      case lorrum::GAME_TYPE_ONE_LAIZI: return rules.AnalyseListenOneLaizi(counts, melds, 0, laiziAside);
      default: return rules.AnalyseListenPlain(counts, melds, 0, laiziAside);
    }
  }
  static bool DiscardKeepsReady(const Rules& rules, uint32_t type, Counts counts, MeldList melds, uint8_t tile,
                                int laiziAside) {
    const auto hu = type == lorrum::GAME_TYPE_LAIZI       ? &Rules::AnalyseHuLaizi
                    : type == lorrum::GAME_TYPE_ONE_LAIZI ? &Rules::AnalyseHuOneLaizi
                                                          : &Rules::AnalyseHuPlain;
    return DiscardKeepsReadyWith(rules, hu, counts, melds, tile, laiziAside);
  }
  static uint8_t AnalyseGang(Rules& rules, uint32_t type, Counts counts, MeldList melds, tagGangInfo& info) {
    rules.SetGameType(type);
    return rules.AnalyseGangTiles(counts, melds, info);
  }
  // In type 1002 a gang of the laizi takes one tile and makes no meld.
  static bool IsMeldlessGang(uint32_t type, uint8_t tile, uint8_t laizi) {
    return type == lorrum::GAME_TYPE_ONE_LAIZI && tile != 0 && tile == laizi;
  }
};

}  // namespace keswin
