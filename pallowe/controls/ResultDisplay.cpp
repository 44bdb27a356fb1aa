// The result display.

#include "pallowe/controls/ResultDisplay.h"

#include <cstring>
#include <string>

#include "hge/layer/HgeResourceManager.h"
#include "pallowe/controls/CardControls.h"
#include "win/textcodec.h"

namespace pallowe {

namespace {

// The colour of the text Draw puts on the display; kScale is the scale of the cards it draws.
constexpr DWORD kTextColour = 0xFFFFE2A1;
constexpr float kScale = 0.43f;

// Stops at kNameBytes, since a name that fills all 32 bytes of its field has no terminator to end
// on.
std::string Name(const char* field) { return std::string(field, strnlen(field, kNameBytes)); }

// Takes UTF-8, as the literals in this code are, and converts it to GBK for the font. The players'
// names are already GBK, so they must not pass through here; Draw hands them to DrawGlyphText
// instead. The "%s" keeps a percent sign in the text from being read as a format.
void Write(hge::CHgeGlyphFont* font, float x, float y, const std::string& utf8) {
  if (!font) return;
  font->SetColor(kTextColour);
  font->Print(x, y, "%s", textcodec::Utf8ToGbk(utf8).c_str());
}

}  // namespace

void CResultDisplay::Load(hge::CHgeResourceManager* manager) {
  // The backs are large pictures: they are read when a hand first ends, not
  // at start.
  manager_ = manager;
  back_.Attach(nullptr);
  backEx_.Attach(nullptr);
  // Cleared so that the next Draw fetches both backs from the manager given here.
  backsLoaded_ = false;
  font_ = manager ? manager->GetCnfont("cnfnt_songti_14") : nullptr;
}

// Empties the records only: shown_, the font and the backs stay as they are.
void CResultDisplay::Reset() {
  std::memset(hands_, 0, sizeof hands_);
  count_ = index_ = 0;
  std::memset(&result_, 0, sizeof result_);
}

// Apart from Reset this is the one place that changes count_, so it stays within kMaxHands and the
// index checks in Headline and Draw hold.
bool CResultDisplay::AddWinningHand(const tagWinningHandRecord& record) {
  if (count_ >= kMaxHands) return false;
  hands_[count_++] = record;
  return true;
}

std::vector<std::string> CResultDisplay::Headline() const {
  std::vector<std::string> names;
  if (count_ > 0) {
    // An index_ past the stored hands falls back to hand 0, which exists because count_ is above
    // zero. Draw picks its hand by the same rule, so name and cards belong together.
    names.push_back(Name(hands_[index_ < count_ ? index_ : 0].szWinner));
    return names;
  }
  for (int chair = 0; chair < 4; ++chair)
    if (result_.dwEndKind[chair] == 2) names.push_back(Name(result_.szName[chair]));
  return names;
}

const char* CResultDisplay::Title() const {
  if (count_ == 0) return "退出";
  return result_.cbSelfDraw ? "自摸" : "胡牌";
}

void CResultDisplay::Draw(float width, float height) {
  if (!shown_) return;
  const int c = static_cast<int>(width) / 2, n = static_cast<int>(height) / 2;
  if (!backsLoaded_ && manager_) {
    back_.Attach(manager_->GetSprite("sprScoreBack"));
    backEx_.Attach(manager_->GetSprite("sprScoreBackEX"));
    // Set whatever GetSprite gave, so the manager is asked once per Load and not on every frame.
    backsLoaded_ = true;
  }
  const bool ex = result_.dwDisplayMode > 0;
  hge::CHgeSpriteObject& back = ex ? backEx_ : back_;
  // Centred on the window, the plain back 30 higher than the other one.
  back.Render(static_cast<int>(width / 2 - back.GetWidth() / 2),
              static_cast<int>(height / 2 - back.GetHeight() / 2) - (ex ? 0 : 30));
  // The win card stands 20 further right on the extended back: in a window 800 wide it is drawn at
  // x 299 there and at 279 on the plain one.
  const int base = c + (ex ? 65 : 45);
  if (result_.cbWinCard) DrawCard(result_.cbWinCard, static_cast<float>(base - 166), height / 2 + 147, 0, kScale);
  const tagWinningHandRecord* hand = count_ > 0 ? &hands_[index_ < count_ ? index_ : 0] : nullptr;
  // Headline and title.
  for (const std::string& name : Headline())
    hge::DrawGlyphText(font_, name.c_str(), static_cast<float>(c - 141), static_cast<float>(n - 130), kTextColour, 65);
  Write(font_, static_cast<float>(c + 87), static_cast<float>(n - 130), Title());
  if (hand) Write(font_, static_cast<float>(c - 10), static_cast<float>(n - 130), "点数 " + std::to_string(hand->dwValue));
  // A row a chair.
  for (int chair = 0; chair < 4; ++chair) {
    const float y = static_cast<float>(278 + 20 * chair);
    hge::DrawGlyphText(font_, Name(result_.szName[chair]).c_str(), static_cast<float>(c - 141), y, kTextColour, 65);
    hge::DrawGlyphText(font_, std::to_string(result_.lScore[chair]).c_str(), static_cast<float>(c - 34), y,
                       kTextColour, 78);
    const std::uint32_t kind = result_.dwEndKind[chair];
    // Kinds outside 3 to 5 leave this column of the row blank.
    if (kind >= 3 && kind <= 5) Write(font_, static_cast<float>(c + 88), y, kind == 4 ? "胡牌" : kind == 5 ? "自摸" : "放冲");
  }
  if (!hand) return;
  // The winning hand, and the cards its display mode gathers.
  std::vector<std::uint8_t> cards;
  if (!(hand->cbFlags & 0x10)) {
    for (int g = 0; g < HU_GROUPS; ++g)
      for (int i = 0; i < hand->Display.cbGroupSize[g] && i < MAX_GROUP_CARDS; ++i) {
        const std::uint8_t card = hand->Display.cbCards[g][i];
        DrawCard(card, static_cast<float>(c - 139 + 30 * g), static_cast<float>(n + 28 + 12 * i), 0, kScale);
        cards.push_back(card);
      }
    for (int i = 0; i < 2; ++i) {
      const std::uint8_t card = hand->Display.cbPairCards[i];
      if (card) DrawCard(card, static_cast<float>(c + 41), static_cast<float>(n + 28 + 12 * i), 0, kScale);
      cards.push_back(card);
    }
  } else {
    int placed = 0;
    for (std::uint8_t card : hand->cbShownHand) {
      // Empty places are skipped before placed is raised, so they leave no gap. Two cards share a
      // column: the fifth card found has placed 4 and goes on top in column 2.
      if (!card) continue;
      DrawCard(card, static_cast<float>(c - 139 + 30 * (placed / 2)), static_cast<float>(n + (placed % 2 ? 52 : 40)), 0,
               kScale);
      ++placed;
      cards.push_back(card);
    }
  }
  const std::uint32_t mode = result_.dwDisplayMode;
  if (mode < 1 || mode > 3) return;
  int i = 0;
  for (std::uint8_t card : cards) {
    // A hand shown whole counts a card of any high nibble whose low nibble is 3, so 0x23 is taken;
    // a built display counts 0x03 and 0x13 only.
    const bool threes = (hand->cbFlags & 0x10) ? (card & 0x0F) == 3 : card == 0x03 || card == 0x13;
    const bool take = mode == 1 ? card == 0x13 : mode == 2 ? threes : CGameRules::IsJingCard(card);
    if (!take) continue;
    const bool flower = CGameRules::IsJingCard(card);
    // Both kinds of card share the one counter i. At width 800, a jing card taken first is drawn
    // at 370, and another card taken second at 446.
    DrawCard(card, width / 2 + (flower ? -30.0f : 26.0f) + 20.0f * static_cast<float>(i), height / 2 + 147, 0, kScale);
    ++i;
  }
}

}  // namespace pallowe
