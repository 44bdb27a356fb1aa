/*
 * Turns the data of a finished or winnable hand into text and cards at fixed pixel positions.
 * CScoreWindow::DrawResult reads everything from m_Info, while CHuWindow copies its offer in
 * ShowHuOffer, and LayoutWidth, HuText and OnPaint work from those copies. The lookup functions
 * return nullptr for a code without a text, and the painters then leave the text out or print a
 * number. Card and weave counts are clamped where they bound an array.
 */
#include "quenbry/controls/ResultWindows.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/ui/OutlinedText.h"
#include "platform/skin/SkinControls.h"
#include "quenbry/controls/CardImages.h"
#include "quenbry/protocol/Protocol.h"
#include "win/textcodec.h"

namespace quenbry {

namespace {

constexpr COLORREF kOfferInk = RGB(8, 39, 62);         // 0x3E2708
constexpr COLORREF kOfferOutline = RGB(193, 230, 255);  // 0xFFE6C1
constexpr COLORREF kWeaveInk = RGB(10, 10, 10);
constexpr COLORREF kGunInk = RGB(248, 220, 110);        // 0x6EDCF8

using zipai::ResultText;

// DT_VCENTER takes effect only together with DT_SINGLELINE; text wider than the box ends in an
// ellipsis.
void Boxed(CDC* dc, const char* text, int left, int top, int right, int bottom) {
  CRect box(left, top, right, bottom);
  dc->DrawText(text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

using CSelectedFont = common::CPointFontScope;

}  // namespace

const char* SpecialHandName(unsigned special) {
  switch (special) {
    case HU_SU_DA: return "素大胡";
    case HU_LONG_GONG_BEI: return "龙拱背";
    case HU_NEST: return "一窝蛋";
    default: return nullptr;
  }
}

const char* WeaveLabel(const tagWeaveItem& weave) {
  switch (weave.wWeaveKind) {
    case ACT_ZHAO:
    case ACT_SERVER_ZHAO: return "招";
    // Any concealment flag turns a 对 into a 绍.
    case ACT_DUI: return weave.cbConcealFlags != 0 ? "绍" : "对";
    case ACT_CHI: return weave.cbCardCount == 3 ? "吃" : weave.cbCardCount == 2 ? "丫口" : nullptr;
    case ACT_KUA: return "挎";
    case ACT_KUA_LOW:
    case ACT_KUA_HIGH:
    case ACT_SERVER_KUA: return "半挎";
    case ACT_KUA_FULL: return "满挎";
    case ACT_SERVER_FULL: return "[满挎]";
    case ACT_KAN: return "坎";
    case ACT_JU: return "句";
    case ACT_YAKOU: return "丫口";
    case ACT_DOUBLE_DRAGON:
    case ACT_DOUBLE_DRAGON_1:
    case ACT_DOUBLE_DRAGON_2: return "双龙";
    case ACT_NEST: return "一窝蛋";
    default: return nullptr;
  }
}

const char* LaughReasonText(unsigned reason) {
  switch (reason) {
    case 1: return "【您打出了不能打出的牌，请仔细检查！】";
    case 2: return "【您胡了不能胡的牌，请仔细检查！】";
    case 3: return "【必挂三条口为笑！】";
    case 4: return "【倒吃倒挂为笑！】";
    default: return nullptr;
  }
}

// ---- CScoreWindow ------------------------------------------------------------------

void CScoreWindow::DrawResult(CDC* dc) {
  CSelectedFont font(dc, 100);
  const tagScoreInfo& r = m_Info;
  std::string names[GAME_PLAYER];
  // The field size goes along because a name that fills its 32 bytes has no terminating zero. The
  // strings must outlive nameOf, which hands out pointers into them.
  for (int k = 0; k < GAME_PLAYER; ++k) names[k] = textcodec::GbkFieldToUtf8(r.szName[k], sizeof(r.szName[k]));
  const std::uint16_t winner = r.wWinner, laughChair = r.wLaughChair;
  const bool laugh = winner == LAUGH_HU_CHAIR;
  // Only chairs 0-2 have a name; a record without one names nobody.
  const auto nameOf = [&](std::uint16_t chair) { return chair < GAME_PLAYER ? names[chair].c_str() : ""; };
  CString text;
  for (int k = 0; k < GAME_PLAYER; ++k) {
    if (names[k].empty()) continue;
    // The line depends on the chair and not on how many names were drawn, so an absent player
    // leaves a gap: chair 2 stays at 374.
    const int y = 330 + 22 * k;
    ResultText(dc, names[k].c_str(), 40, y);
    text.Format("%I64d", static_cast<long long>(std::int64_t{r.lScore[k]}));
    ResultText(dc, text, 180, y);
    // A 笑胡 report has 5 as its winner, which matches no chair, so there the second branch alone
    // marks a player.
    if (k == winner)
      ResultText(dc, "胡牌", 290, y);
    else if (laugh && k == laughChair)
      ResultText(dc, "笑胡", 290, y);
  }
  if (laugh) {
    text.Format("玩家【%s】出现笑胡，理由如下：", nameOf(laughChair));
    ResultText(dc, text, 25, 38);
    if (const char* reason = LaughReasonText(r.cbLaughReason)) ResultText(dc, reason, 25, 68);
  }
  const std::int64_t fee = r.lServiceFee;
  if (fee != 0) {
    ResultText(dc, "服务费", 40, 396);
    text.Format("%I64d", static_cast<long long>(fee));
    ResultText(dc, text, 180, 396);
  }
  const int weaves = std::min<int>(r.cbWeaveCount, MAX_WEAVE);
  const COLORREF oldColour = dc->SetTextColor(kWeaveInk);
  for (int i = 0; i < weaves; ++i) {
    const tagWeaveItem& weave = r.WeaveItems[i];
    const int left = 25 + 42 * i;
    dc->SetTextColor(kWeaveInk);
    if (const char* label = WeaveLabel(weave)) Boxed(dc, label, left, 127, left + 29, 141);
    text.Format("%d", static_cast<int>(CGameRules::GetWeaveHuCount(weave)));
    ResultText(dc, text, 35 + 42 * i, 260);
    const int cards = std::min<int>(weave.cbCardCount, MAX_WEAVE_CARDS);
    // Nine or more cards are packed closer: twelve at 8 apart begin between 145 and 233, while 18
    // apart would reach 343, into the names that start at 330.
    const int step = cards < 9 ? 18 : 8;
    for (int j = 0; j < cards; ++j) DrawCard(dc, STRIP_TABLE_BOTTOM, weave.cbCardData[j], 33 + 42 * i, 145 + step * j);
  }
  // The weaves and their hu values above are drawn for a 笑胡 too; the win line, game type and gun
  // marks are not.
  if (!laugh) {
    const std::uint16_t hu = r.wHuCount;
    // One field carries two meanings: 100 to 102 name a special hand, which is shown without count
    // and score, while 37 is printed as a hu count.
    if (const char* special = SpecialHandName(hu))
      text.Format("胡牌用户:%s  %s", nameOf(winner), special);
    else
      text.Format("胡牌用户:%s  胡数:%ld  分数:%ld", nameOf(winner), static_cast<long>(hu),
                  static_cast<long>(r.cbWinScore));
    ResultText(dc, text, 25, 40);
    static constexpr const char* kTypeLines[4] = {
        "游戏类型： [硬枪]        总枪数：%d ", "游戏类型： [乱枪]        总枪数：%d ",
        "游戏类型： [见红枪]      总枪数：%d ", "游戏类型： [碰绍枪]      总枪数：%d "};
    const std::uint16_t type = r.wGameType;
    // Guards the table index: type 1 picks entry 0, and a type outside 1 to 4 gets no line.
    if (type >= 1 && type <= 4) {
      text.Format(kTypeLines[type - 1], static_cast<int>(CGameRules::GetGunTotal(type, r.cbGunCount)));
      ResultText(dc, text, 25, 65);
    }
    dc->SetTextColor(kGunInk);
    for (int i = 0; i < weaves; ++i) {
      const int guns = CGameRules::GetGunMark(type, r.WeaveItems[i]);
      if (guns == 0) continue;
      text.Format("[%d枪]", guns);
      Boxed(dc, text, 14 + 42 * i, 97, 60 + 42 * i, 130);
    }
  }
  // Puts back the colour found before the weave and gun inks were set.
  dc->SetTextColor(oldColour);
}

// ---- CHuWindow ----------------------------------------------------------------------

CHuWindow::CHuWindow() : COfferWindowBase(zipai::HuOfferLook(ACT_HU)) {}

void CHuWindow::ShowHuOffer(const BYTE cards[kHuGroups][MAX_WEAVE_CARDS], const BYTE counts[kHuGroups],
                            BYTE special, BYTE score) {
  // sizeof must name the members, since the array parameters are pointers here. The counts are
  // stored unchecked, so LayoutWidth and OnPaint clamp them.
  std::memcpy(m_cbCards, cards, sizeof(m_cbCards));
  std::memcpy(m_cbCounts, counts, sizeof(m_cbCounts));
  m_cbSpecial = special;
  m_cbScore = score;
  ShowOffer();
}

// For 21 cards the width is 393; OnPaint, with 15 per card and 8 per group, places the last one at
// 366 at most.
int CHuWindow::LayoutWidth() const {
  int cards = 0;
  for (BYTE count : m_cbCounts) cards += std::min<int>(count, MAX_WEAVE_CARDS);
  return 13 * cards + 120;
}

CString CHuWindow::HuText() const {
  CString text;
  if (const char* special = SpecialHandName(m_cbSpecial))
    text = special;
  else
    text.Format("胡数:%ld胡", static_cast<long>(m_cbSpecial));
  return text;
}

void CHuWindow::OnPaint() {
  common::CBufferedPaint paint(this);
  CDC* dc = &paint.dc;
  PaintBand(dc, paint.client.Width());
  int x = 10;
  for (int g = 0; g < kHuGroups; ++g) {
    const int count = std::min<int>(m_cbCounts[g], MAX_WEAVE_CARDS);
    for (int k = 0; k < count; ++k, x += 15) DrawCard(dc, STRIP_TABLE_BOTTOM, m_cbCards[g][k], x, 12);
    // An empty group still adds its gap.
    x += 8;
  }
  // The skin's default font when there is one, else 11-point 宋体.
  CSelectedFont own(dc, 110);
  CFont* skin = CSkinResourceManager::GetDefaultFont();
  CFont* old = skin != nullptr && skin->GetSafeHandle() != nullptr ? dc->SelectObject(skin) : nullptr;
  common::DrawOutlinedText(dc, HuText(), kOfferInk, kOfferOutline, 40, 80);
  CString text;
  text.Format("分数:%ld分", static_cast<long>(m_cbScore));
  common::DrawOutlinedText(dc, text, kOfferInk, kOfferOutline, 120, 80);
  // There is a font to put back only when the skin's font was selected above.
  if (old != nullptr) dc->SelectObject(old);
}

}  // namespace quenbry
