// Feeds arbitrary card bytes, counts, directions and result records to the
// table displays, a hand column, the claim rows and the result painting: none
// may read or write outside its arrays, whatever the dialog hands them.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/testing/FuzzInput.h"
#include "fenrow/controls/CardImages.h"
#include "fenrow/controls/ClaimWindow.h"
#include "fenrow/controls/ResultWindows.h"
#include "fenrow/controls/TableCards.h"
#include "win/surface.h"

// Each round takes an op byte, two position bytes and a direction byte, then whatever its case
// reads. The controls live for the whole input, so a later round works on the state earlier rounds
// left behind.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fenrow;
  // A static initialiser runs once per process, on the first input; later inputs reuse the loaded
  // card images.
  static const bool loaded = [] {
    SetResourceRoot(TC_PROGRAM_RES_DIR);
    // The font library sets itself up on first use (and per fallback font)
    // and keeps that for good: draw every text of the result once.
    gdi::Surface warm(352, 368);
    CDC dc;
    dc.Attach(gdi::CreateSurfaceDC(&warm, POINT{0, 0}, nullptr));
    CScoreWindow score;
    tagHandResult result{};
    for (BYTE drawn : {0, 1}) {
      result.cbDrawn = drawn;
      score.ShowResult(result);
      score.DrawResult(&dc);
    }
    ::DeleteDC(dc.Detach());
    return g_CardResource.LoadCardFaces(false);
  }();
  (void)loaded;
  // Shared by all inputs, while the controls below start fresh for each one, so only pixels carry
  // over.
  static gdi::Surface surface(600, 600);
  CDC dc;
  dc.Attach(gdi::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr));

  tctest::FuzzInput in{data, size};
  CWeaveCards weave;
  CDiscardCards discards;
  CTableCards table;
  COpponentHand hand;
  CStackCards stack;
  CCardColumn column;
  CClaimWindow claim;
  CScoreWindow score;
  CHuWindow offer;
  while (in.size > 0) {
    const std::uint8_t op = in.Byte();
    // Position bytes are doubled to even values from 0 to 510, and the direction is signed: bytes
    // FF 10 FF give x 510, y 32, direction -1.
    const int x = in.Byte() * 2, y = in.Byte() * 2, direction = static_cast<std::int8_t>(in.Byte());
    BYTE cards[64];
    switch (op % 8) {
      case 0: {
        const BYTE n = in.Byte();
        in.Bytes(cards, sizeof(cards));
        // The count goes in unclamped, 0 to 255 against a 64-byte buffer, so counts beyond the
        // array are part of the test.
        weave.SetCards(cards, n);
        weave.m_cbHide = in.Byte();
        weave.m_cbShown = in.Byte();
        weave.m_nX = x, weave.m_nY = y, weave.m_nDirection = direction;
        weave.Draw(&dc);
        break;
      }
      case 1:
        discards.AddCard(in.Byte());
        discards.m_nX = x, discards.m_nY = y, discards.m_nDirection = direction;
        discards.Draw(&dc);
        break;
      case 2: {
        const BYTE n = in.Byte();
        in.Bytes(cards, sizeof(cards));
        discards.SetCards(cards, n);
        // Draws at the position and direction set by the last case 1 round; this round's own x, y
        // and direction go unused.
        discards.Draw(&dc);
        break;
      }
      case 3: {
        const BYTE n = in.Byte();
        in.Bytes(cards, sizeof(cards));
        table.SetCards(cards, n);
        // The group bytes are overwritten independently of the cards just set, so group sizes and
        // count may disagree with the hand.
        in.Bytes(table.m_cbGroupCards, sizeof(table.m_cbGroupCards));
        in.Bytes(table.m_cbGroupSize, sizeof(table.m_cbGroupSize));
        table.m_cbGroupCount = in.Byte();
        table.m_nX = x, table.m_nY = y, table.m_nDirection = direction;
        table.Draw(&dc);
        break;
      }
      case 4: {
        const BYTE what = in.Byte(), arg = in.Byte();
        in.Bytes(cards, 16);
        switch (what % 6) {
          // The remainder keeps the count within the 16 bytes filled above: 200 becomes 8, and 11
          // is the most.
          case 0: column.SetCards(cards, arg % 12); break;
          case 1: column.AddCard(arg); break;
          case 2: column.RemoveCard(arg); break;
          case 3: column.RemoveCardAt(arg); break;
          case 4: column.CountKind(arg); break;
          // Shifting by 100 gives coordinates from -100 to 410, so negative points are tried too.
          default: column.HitTest(x - 100, y - 100); break;
        }
        break;
      }
      case 5: {
        BYTE jing[5];
        tagClaimKindList fours, fives;
        in.Bytes(jing, sizeof(jing));
        in.Bytes(&fours, sizeof(fours));
        in.Bytes(&fives, sizeof(fives));
        const BYTE card = in.Byte(), flags = in.Byte();
        claim.ShowClaimChoices(card, flags, jing);
        claim.ShowCangChoices(card, flags, fours, fives, jing);
        BYTE action, answer;
        // Asks for 20 rows however many the choices produced, so row numbers past the last one are
        // covered.
        for (int row = 0; row < 20; ++row) claim.RowAnswer(row, &action, &answer);
        break;
      }
      case 6: {
        tagHandResult result;
        // Raw bytes fill the whole record without the range checks received records go through, so
        // any field may hold any value.
        in.Bytes(&result, sizeof(result));
        score.ShowResult(result);
        score.DrawResult(&dc);
        tagHuLayout layout;
        in.Bytes(&layout, sizeof(layout));
        offer.ShowHuOffer(layout, in.Byte(), in.Byte(), in.Byte());
        offer.LayoutWidth();
        break;
      }
      default:
        hand.SetCardCount(in.Byte(), in.Byte());
        hand.AddCards(in.Byte());
        hand.m_nX = x, hand.m_nY = y, hand.m_nDirection = direction;
        hand.Draw(&dc);
        stack.Draw(&dc, in.Byte(), x, y);
        break;
    }
  }
  ::DeleteDC(dc.Detach());
  return 0;
}
