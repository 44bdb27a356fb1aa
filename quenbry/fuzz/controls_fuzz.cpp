// Feeds arbitrary card bytes, counts, directions, weaves, choices and
// result records to Quenbry's table displays, claim rows, win offer and
// result painting: none may read or write outside its arrays, whatever the
// dialog hands them.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/testing/FuzzInput.h"
#include "quenbry/controls/CardImages.h"
#include "quenbry/controls/ClaimWindow.h"
#include "quenbry/controls/ResultWindows.h"
#include "quenbry/controls/TableCards.h"
#include "quenbry/protocol/Protocol.h"
#include "win/surface.h"

// Each input runs as a list of operations: one byte picks the case through op % 6, three more give
// the position and direction, and the case reads what else it needs. The controls live outside the
// loop, so an operation also meets the state that earlier ones of the same input left behind.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quenbry;
  // A static local is initialised on the first call only, so the drawing and the face loading run
  // before the first input and are not repeated.
  static const bool loaded = [] {
    SetResourceRoot(TC_PROGRAM_RES_DIR);
    // The font library sets itself up on first use and keeps that for good:
    // draw every text of the result once.
    gdi::Surface warm(372, 428);
    CDC dc;
    dc.Attach(gdi::CreateSurfaceDC(&warm, POINT{0, 0}, nullptr));
    CScoreWindow score;
    tagScoreInfo info{};
    info.wGameType = 1;
    info.lServiceFee = 1;
    std::strcpy(info.szName[0], "a");
    info.cbWeaveCount = 1;
    info.WeaveItems[0] = {ACT_KUA, 0x01, 1, 0, 4, {1, 1, 1, 1}, 0};
    score.ShowResult(info, 1);
    score.DrawResult(&dc);
    // The second drawing takes a winner of LAUGH_HU_CHAIR with a reason set, since its texts may
    // differ from those of the first result.
    info.wWinner = LAUGH_HU_CHAIR;
    info.cbLaughReason = 1;
    score.ShowResult(info, 1);
    score.DrawResult(&dc);
    ::DeleteDC(dc.Detach());
    return LoadCardFaces();
  }();
  (void)loaded;
  static gdi::Surface surface(600, 600);
  CDC dc;
  dc.Attach(gdi::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr));

  tctest::FuzzInput in{data, size};
  CTurnedCards turned;
  CDiscardCards discards;
  COpponentHand hand;
  CWeaveCards weave;
  CClaimWindow claim;
  CScoreWindow score;
  while (in.size > 0) {
    const std::uint8_t op = in.Byte();
    // Positions run from 0 to 510 in steps of two, on a surface of 600 by 600. The signed cast
    // gives directions from -128 to 127, so negative ones occur too.
    const int x = in.Byte() * 2, y = in.Byte() * 2, direction = static_cast<std::int8_t>(in.Byte());
    BYTE cards[32];
    switch (op % 6) {
      case 0: {
        const std::uint16_t n = in.Byte();
        in.Bytes(cards, sizeof(cards));
        // Bit 3 of op picks the row: 12 fills the turned cards, 6 the discards. The drawing below
        // repeats the same test, and both must agree or the row just filled is not the one drawn.
        zipai::CCardRow& row = op & 8 ? static_cast<zipai::CCardRow&>(turned) : discards;
        row.SetCards(cards, n);
        row.SetNewestCards(cards, static_cast<std::uint16_t>(n % 32));
        row.AddCard(in.Byte());
        row.m_nX = x;
        row.m_nY = y;
        row.m_nDirection = direction;
        if (op & 8) turned.Draw(&dc); else discards.Draw(&dc);
        break;
      }
      case 1: {
        const BYTE n = in.Byte();
        in.Bytes(cards, sizeof(cards));
        if (in.Byte() & 1) hand.SetCards(cards, n); else hand.SetCardCount(n);
        hand.m_nX = x;
        hand.m_nY = y;
        hand.m_nDirection = direction;
        hand.Draw(&dc);
        break;
      }
      case 2: {
        tagWeaveItem item;
        // The bytes go straight into the weave without IsValidWeave, so kind, count and cards can
        // hold values that the message readers would refuse.
        in.Bytes(&item, sizeof(item));
        weave.SetWeave(item);
        weave.m_nX = x;
        weave.m_nY = y;
        weave.m_nDirection = direction;
        weave.Draw(&dc);
        (void)CGameRules::GetGunMark(in.Byte(), item);
        break;
      }
      case 3: {
        switch (in.Byte() % 4) {
          case 0: claim.ShowClaimChoices(in.Byte(), in.Byte()); break;
          case 1: {
            tagKuaOption option;
            in.Bytes(&option, sizeof(option));
            claim.ShowKuaOption(option);
            break;
          }
          case 2: {
            tagZhaoOption option;
            in.Bytes(&option, sizeof(option));
            claim.ShowZhaoOption(option);
            break;
          }
          default: {
            tagChiOption option;
            in.Bytes(&option, sizeof(option));
            claim.ShowChiOption(option);
            break;
          }
        }
        // Rows start at -1 so that a negative row is asked for as well, whichever of the claims
        // was shown last.
        for (int row = -1; row < 5; ++row) {
          BYTE shown[9], action = 0, answer = 0;
          int label = 0;
          claim.RowCards(row, shown, &label);
          claim.RowAnswer(row, &action, &answer);
        }
        break;
      }
      case 4: {
        std::uint8_t counts[8];
        in.Bytes(counts, sizeof(counts));
        (void)CGameRules::GetGunTotal(in.Byte(), counts);
        break;
      }
      default: {
        tagScoreInfo info;
        // Raw bytes fill the name arrays too, so a name may lack its terminating zero.
        in.Bytes(&info, sizeof(info));
        score.ShowResult(info, 1);
        score.DrawResult(&dc);
        break;
      }
    }
  }
  ::DeleteDC(dc.Detach());
  return 0;
}
