// Feeds arbitrary card bytes, counts, directions and records to the table
// displays, a hand column, the hand arrangement, the claim rows and the
// result painting: none may read or write outside its arrays, whatever the
// dialog hands them.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/testing/FuzzInput.h"
#include "orrick/controls/CardColumn.h"
#include "orrick/controls/CardImages.h"
#include "orrick/controls/ClaimWindow.h"
#include "orrick/controls/ResultWindows.h"
#include "orrick/controls/TableCards.h"
#include "win/surface.h"

// Each loop pass reads four bytes (operation, x, y, direction) and then whatever its case needs.
// The objects live as long as one input, so a later step works on what earlier steps left in them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orrick;
  // A static initialiser runs once per process, on the first input, so later inputs skip the
  // resource loading and the font warm-up.
  static const bool loaded = [] {
    SetResourceRoot(TC_PROGRAM_RES_DIR);
    // The font library sets itself up on first use and keeps that for good:
    // draw every text of the result once.
    gdi::Surface warm(352, 368);
    CDC dc;
    dc.Attach(gdi::CreateSurfaceDC(&warm, POINT{0, 0}, nullptr));
    CScoreWindow score;
    tagScoreInfo info{};
    info.wWinner = 0;
    info.lTax = 1;
    std::strcpy(info.szName[0], "a");
    info.cbWeaveCount = 6;
    info.cbPairCards[0] = 1;
    for (tagWeaveItem& w : info.WeaveItems) w.cbWeaveKind = ACT_KAI_MAO;
    score.ShowResult(info, 1);
    score.DrawResult(&dc);
    ::DeleteDC(dc.Detach());
    return g_CardResource.LoadCardFaces(kCardStrips);
  }();
  (void)loaded;
  // The surface is kept for all inputs, while the device context on it is made anew for each call
  // and deleted at the end.
  static gdi::Surface surface(600, 600);
  CDC dc;
  dc.Attach(gdi::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr));

  tctest::FuzzInput in{data, size};
  CDiscardCards discards;
  COpponentHand hand;
  CWeaveCards weave;
  CCardColumn column;
  CClaimWindow claim;
  CScoreWindow score;
  while (in.size > 0) {
    const std::uint8_t op = in.Byte();
    // x and y are even numbers from 0 to 510, so drawing can run over the edge of the 600 by 600
    // surface. The cast makes direction signed: byte 0xFF becomes -1.
    const int x = in.Byte() * 2, y = in.Byte() * 2, direction = static_cast<std::int8_t>(in.Byte());
    BYTE cards[32];
    switch (op % 8) {
      case 0: {
        const std::uint16_t n = in.Byte();
        in.Bytes(cards, sizeof(cards));
        discards.SetCards(cards, n);
        discards.AddCard(in.Byte());
        discards.m_nX = x;
        discards.m_nY = y;
        discards.m_nDirection = direction;
        discards.Draw(&dc);
        break;
      }
      case 1: {
        const BYTE n = in.Byte();
        in.Bytes(cards, sizeof(cards));
        // Either setter returns false for a count above 20. The result is ignored, so AddCards and
        // Draw also run after a refusal.
        if (in.Byte() & 1) hand.SetCards(cards, n); else hand.SetCardCount(n);
        hand.AddCards(in.Byte());
        hand.SetDrawnCard(in.Byte());
        hand.m_nX = x;
        hand.m_nY = y;
        hand.m_nDirection = direction;
        hand.Draw(&dc);
        break;
      }
      case 2: {
        tagWeaveItem item;
        // The kind is an arbitrary byte. With an unlisted kind SetWeave changes nothing, and Draw
        // paints the weave of an earlier step.
        in.Bytes(&item, sizeof(item));
        weave.SetWeave(item);
        weave.m_nX = x;
        weave.m_nY = y;
        weave.m_nDirection = direction;
        weave.Draw(&dc);
        break;
      }
      case 3: {
        const BYTE n = in.Byte();
        in.Bytes(cards, sizeof(cards));
        column.SetCards(cards, n);
        column.AddCard(in.Byte());
        column.RemoveCard(in.Byte());
        column.RemoveCardAt(in.Byte());
        (void)column.HitTest(x - 100, y - 100);
        break;
      }
      case 4: {
        BYTE counts[MAX_INDEX];
        in.Bytes(counts, sizeof(counts));
        BYTE lists[9][CCardColumn::kMaxCards];
        BYTE sizes[9];
        // Brings each count into 0 to 5 before the arrangement; 255, for example, becomes 3.
        for (BYTE& c : counts) c %= 6;
        ArrangeHandLists(counts, lists, sizes);
        break;
      }
      case 5: {
        const BYTE card = in.Byte(), mask = in.Byte();
        // Bit 3 of the operation is not used by the modulo, so it selects the variant: 5 shows
        // claim choices, 13 shows mao choices.
        if (op & 8) {
          in.Bytes(cards, sizeof(cards));
          claim.ShowMaoChoices(cards, mask);
        } else {
          claim.ShowClaimChoices(card, mask);
        }
        // Starts at -1 so that a row before the first is asked for as well.
        for (int row = -1; row < 6; ++row) {
          BYTE four[4], action = 0, answer = 0;
          int label = 0;
          claim.RowCards(row, four, &label);
          claim.RowAnswer(row, &action, &answer);
        }
        break;
      }
      default: {
        tagScoreInfo info;
        // Raw bytes fill the whole record, so counts are arbitrary and names may lack a
        // terminating zero.
        in.Bytes(&info, sizeof(info));
        score.ShowResult(info, 1);
        (void)score.PairHuCount();
        score.DrawResult(&dc);
        break;
      }
    }
  }
  ::DeleteDC(dc.Detach());
  return 0;
}
