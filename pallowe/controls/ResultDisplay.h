// The end-of-hand result display of Pallowe's table: the result record
// (end kinds, scores and names of the four chairs) and up to four winning
// hands, drawn over the table while shown. Leaves out where the records come
// from: the controller builds them from the server's messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hge/layer/HgeGlyphFont.h"
#include "hge/layer/HgeObjects.h"
#include "pallowe/rules/GameRules.h"

namespace pallowe {

inline constexpr int kNameBytes = 32;

#pragma pack(push, 1)

struct tagResultRecord {
  std::uint8_t cbSelfDraw;
  std::uint8_t cbWinCard;
  std::uint32_t dwEndKind[4];  // 2 left, 3 gave the win, 4 won, 5 won by own draw
  std::int64_t lScore[4];
  char szName[4][kNameBytes];  // GBK
  std::uint32_t dwDisplayMode;
};
static_assert(sizeof(tagResultRecord) == 182);

struct tagWinningHandRecord {
  std::uint8_t cbFlags;  // 0x10: the 36 cards stand for the display
  std::uint32_t dwValue;
  char szWinner[kNameBytes];  // GBK
  tagHuDisplay Display;
  std::uint8_t cbShownHand[36];
};
static_assert(sizeof(tagWinningHandRecord) == 111);

#pragma pack(pop)

class CResultDisplay {
 public:
  static constexpr int kMaxHands = 4;

  void Load(hge::CHgeResourceManager* manager);
  void Reset();
  void SetEndResult(const tagResultRecord& record) { result_ = record; }
  // Kept in the next of four places; a fifth is not stored (false).
  bool AddWinningHand(const tagWinningHandRecord& record);
  void Show(bool show) { shown_ = show; }
  bool IsShown() const { return shown_; }
  std::uint32_t HandCount() const { return count_; }
  const tagWinningHandRecord& Hand(int i) const { return hands_[i]; }
  const tagResultRecord& Result() const { return result_; }
  void Draw(float width, float height);

  // The title (UTF-8): "退出" without a winning hand, else how it was won.
  const char* Title() const;
  // The headline's names (GBK): without a winning hand every chair that
  // left (end kind 2), else the winner of the hand shown.
  std::vector<std::string> Headline() const;

 private:
  tagWinningHandRecord hands_[kMaxHands] = {};
  std::uint32_t count_ = 0;
  std::uint32_t index_ = 0;
  tagResultRecord result_{};
  hge::CHgeSpriteObject back_, backEx_;
  bool shown_ = false;
  hge::CHgeGlyphFont* font_ = nullptr;
  hge::CHgeResourceManager* manager_ = nullptr;
  bool backsLoaded_ = false;
};

}  // namespace pallowe
