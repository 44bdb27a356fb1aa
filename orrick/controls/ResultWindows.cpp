/*
 * Draws a winning layout in two windows that share the small card strip and the text helpers. The
 * score window paints from its stored record, deriving the pair's hu value on the way, since the
 * record holds only the total. The offer window copies the layout it is given, then shows itself,
 * and both its width and its painting come from those copies. Card and weave counts are clamped to
 * the array sizes before they drive a loop.
 */
#include "orrick/controls/ResultWindows.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/ui/WindowHelp.h"
#include "orrick/controls/CardImages.h"
#include "win/textcodec.h"

namespace orrick {

namespace {

constexpr COLORREF kWeaveName = RGB(10, 10, 10);

using zipai::ResultText;

void DrawSmall(CDC* dc, BYTE card, int x, int y) { g_CardResource.Strip(STRIP_TABLE_BOTTOM).DrawCard(dc, card, x, y); }

// Returns null for an unknown kind, in which case DrawResult leaves out the title but still draws
// the hu value and cards.
const char* WeaveName(BYTE kind) {
  switch (kind) {
    case ACT_MAO: return "毛";
    case ACT_KAI_MAO: return "开毛";
    case ACT_KAN: return "坎";
    case ACT_CHI: return "吃";
    case ACT_JU: return "句";
    case ACT_DUI: return "对";
    default: return nullptr;
  }
}

using CSelectedFont = common::CPointFontScope;

}  // namespace

// ---- CScoreWindow ------------------------------------------------------------------

int CScoreWindow::PairHuCount() const {
  // The pair's share is what remains of the total: a hu count of 20 with weaves worth 18 gives 2.
  int weaves = 0;
  const int n = std::min<int>(m_Info.cbWeaveCount, MAX_WEAVE);
  for (int i = 0; i < n; ++i) weaves += CGameRules::GetWeaveHuCount(m_Info.WeaveItems[i]);
  return int{m_Info.wHuCount} - weaves;
}

void CScoreWindow::DrawResult(CDC* dc) {
  CSelectedFont font(dc, 100);
  const tagScoreInfo& r = m_Info;
  std::string names[GAME_PLAYER];
  for (int k = 0; k < GAME_PLAYER; ++k) names[k] = textcodec::GbkFieldToUtf8(r.szName[k], sizeof(r.szName[k]));
  const std::uint16_t winner = r.wWinner, provider = r.wProvideUser;
  CString text;
  for (int k = 0; k < GAME_PLAYER; ++k) {
    // An unnamed chair is skipped, but y depends on the chair number, so the other rows keep their
    // places.
    if (names[k].empty()) continue;
    const int y = 270 + 22 * k;
    ResultText(dc, names[k].c_str(), 40, y);
    text.Format("%I64d", static_cast<long long>(std::int64_t{r.lScore[k]}));
    ResultText(dc, text, 180, y);
    // The winner is tested first, so a chair that is both winner and provider gets only the
    // winner's label.
    if (k == winner)
      ResultText(dc, "胡牌", 270, y);
    else if (k == provider)
      ResultText(dc, "放炮", 270, y);
  }
  const std::int64_t tax = r.lTax;
  // The tax line takes the row after the three players, 270 + 22 * 3 = 336, and is left out when
  // zero.
  if (tax != 0) {
    ResultText(dc, "税收", 40, 336);
    text.Format("%I64d", static_cast<long long>(tax));
    ResultText(dc, text, 180, 336);
  }
  const int weaves = std::min<int>(r.cbWeaveCount, MAX_WEAVE);
  const COLORREF oldColour = dc->SetTextColor(kWeaveName);
  // Weave columns are 42 pixels apart: weave 2 has its title box at x 117 and its cards at x 124.
  for (int i = 0; i < weaves; ++i) {
    const tagWeaveItem& weave = r.WeaveItems[i];
    if (const char* name = WeaveName(weave.cbWeaveKind)) {
      CRect box(42 * i + 33, 65, 42 * i + 59, 79);
      dc->DrawText(name, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    text.Format("%d", static_cast<int>(CGameRules::GetWeaveHuCount(weave)));
    dc->TextOut(42 * i + 43, 198, text);
    const int cards = std::min<int>(weave.cbCardCount, MAX_WEAVE_CARDS);
    for (int j = 0; j < cards; ++j) DrawSmall(dc, weave.cbCardData[j], 42 * i + 40, 82 + 18 * j);
  }
  // The pair takes the column after the last weave, so six weaves put its cards at x 292.
  if (r.cbPairCards[0] != 0 || r.cbPairCards[1] != 0) {
    const int i = weaves;
    CRect box(42 * i + 33, 65, 42 * i + 59, 79);
    dc->DrawText("丫口", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    DrawSmall(dc, r.cbPairCards[0], 42 * i + 40, 100);
    DrawSmall(dc, r.cbPairCards[1], 42 * i + 40, 118);
    text.Format("%d", PairHuCount());
    dc->TextOut(42 * i + 43, 198, text);
  }
  dc->SetTextColor(oldColour);
  // A record without a winning chair (end kinds 1 and 2) names nobody.
  const char* winnerName = winner < GAME_PLAYER ? names[winner].c_str() : "";
  text.Format("胡牌用户:%s  胡数:%ld  分数:%ld", winnerName, static_cast<long>(std::uint16_t{r.wHuCount}),
              static_cast<long>(r.cbScore));
  // At most 64 characters of the table's text, never half a character.
  const std::string gbk = textcodec::Utf8ToGbk(static_cast<const char*>(text));
  // The limit is counted in GBK bytes, where a Chinese character takes two, so the text is cut in
  // that encoding and converted back for drawing.
  ResultText(dc, textcodec::GbkToUtf8(std::string_view(gbk).substr(0, textcodec::GbkCutLength(gbk, 64))).c_str(), 35, 40);
}

// ---- CHuWindow ----------------------------------------------------------------------

CHuWindow::CHuWindow() : COfferWindowBase(zipai::HuOfferLook(ACT_HU)) {}

void CHuWindow::ShowHuOffer(const BYTE cards[MAX_WEAVE][MAX_WEAVE_CARDS], const BYTE counts[MAX_WEAVE],
                            const BYTE pair[2], std::uint16_t huCount, BYTE score) {
  // The sizes come from the members because array parameters are pointers, whose sizeof would not
  // cover the data. The copies must be complete before ShowOffer, as layout and painting read
  // them.
  std::memcpy(m_cbCards, cards, sizeof(m_cbCards));
  std::memcpy(m_cbCounts, counts, sizeof(m_cbCounts));
  std::memcpy(m_cbPair, pair, sizeof(m_cbPair));
  m_wHuCount = huCount;
  m_cbScore = score;
  ShowOffer();
}

// Six weaves of three cards give (20 + 8) * 15 = 420. The clamp matches the one in OnPaint, so
// width and drawing count the same cards.
int CHuWindow::LayoutWidth() const {
  int cards = 2;
  for (BYTE count : m_cbCounts) cards += std::min<int>(count, MAX_WEAVE_CARDS);
  return (cards + 8) * 15;
}

void CHuWindow::OnPaint() {
  common::CBufferedPaint paint(this);
  CDC* dc = &paint.dc;
  PaintBand(dc, paint.client.Width());
  int x = 10;
  for (int w = 0; w < MAX_WEAVE; ++w) {
    const int count = std::min<int>(m_cbCounts[w], MAX_WEAVE_CARDS);
    // An empty weave adds no gap. A weave of three starting at x 10 puts the next one at 10 + 3 *
    // 17 + 8 = 69.
    if (count == 0) continue;
    for (int k = 0; k < count; ++k, x += 17) DrawSmall(dc, m_cbCards[w][k], x, 12);
    x += 8;
  }
  for (BYTE card : m_cbPair) {
    DrawSmall(dc, card, x, 12);
    x += 17;
  }
  CSelectedFont font(dc, 100);
  CString text;
  text.Format("胡数:%ld胡", static_cast<long>(m_wHuCount));
  ResultText(dc, text, 40, 80);
  text.Format("分数:%ld分", static_cast<long>(m_cbScore));
  ResultText(dc, text, 120, 80);
}

}  // namespace orrick
