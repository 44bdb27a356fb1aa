/*
 * Draws the parts of a seat that table views have in common, from pictures and points the view
 * hands in. DrawSeatPanel paints in layers, the frame picture first and the name and marks over
 * it, and calls the clock only while the seat's countdown runs. Clock digits, arrows and action
 * cells are cut from strips: the cell size is the picture's size divided by its number of cells,
 * and the source offset is a multiple of that.
 */
#include "mahjong/view/SeatPanel.h"

#include <cstdio>
#include <cstring>

#include "common/ui/OutlinedText.h"
#include "win/textcodec.h"

namespace mahjong {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBaseScorePlate = RGB(6, 14, 10);
constexpr int kSeats = 4;
constexpr int kActionFrames = 12;
constexpr int kActionRows = 6;

}  // namespace

// The name field is a fixed block of GBK bytes, so it is decoded by its full size first and only
// then cut to the width.
std::string SeatName(CDC* dc, const tagUserData& user, int nameWidth) {
  return common::FitText(dc, textcodec::GbkFieldToUtf8(user.szName, sizeof(user.szName)), nameWidth);
}

const tagUserData* DrawSeatPanel(CGameFrameView& view, CDC* dc, WORD seat, const SeatPanel& panel, bool trusteeOn,
                                 WORD pointedSeat, CSize size) {
  const tagUserData* user = view.GetUserInfo(seat);
  if (user == nullptr) return nullptr;
  if (panel.frame) panel.frame->DrawImage(dc, panel.framePoint.x, panel.framePoint.y);
  dc->SetTextAlign(TA_LEFT | TA_TOP);
  const CPoint name = view.NamePoint[seat];
  // With the frame at x 100, 120 wide, and the name at x 110, the name gets 100 + 120 - 110 - 3 =
  // 107 pixels. Without a frame picture the width is 0.
  const int box = panel.frame ? panel.framePoint.x + panel.frame->GetWidth() - name.x - 3 : 0;
  common::DrawOutlinedText(dc, SeatName(dc, *user, box).c_str(), kWhite, kBlack, name.x, name.y);
  if (const WORD left = view.GetUserTimer(seat); left != 0)
    DrawSeatClock(dc, panel.clock, left, pointedSeat < kSeats ? pointedSeat : seat, size.cx, size.cy);
  if (user->cbUserStatus == US_READY) view.DrawUserReady(dc, view.ReadyPoint[seat].x, view.ReadyPoint[seat].y);
  view.DrawUserFace(dc, user, view.FacePoint[seat].x, view.FacePoint[seat].y, user->cbUserStatus == US_OFFLINE);
  if (trusteeOn && panel.trustee) panel.trustee->DrawImage(dc, panel.trusteePoint.x, panel.trusteePoint.y);
  return user;
}

void DrawSeatClock(CDC* dc, const ClockPictures& clock, WORD secondsLeft, WORD pointed, int W, int H) {
  if (!clock.back || !clock.digits || !clock.upDown || !clock.side) return;
  const CImageHandle back(clock.back), digits(clock.digits), upDown(clock.upDown), side(clock.side);
  const int bw = clock.back->GetWidth(), bh = clock.back->GetHeight();
  clock.back->AlphaDrawImage(dc, (W - bw) / 2, (H - bh) / 2, kWhite);
  const int dw = clock.digits->GetWidth() / 10, dh = clock.digits->GetHeight();
  const int cx = W / 2, dy = (H - dh) / 2;
  // Only the last two digits are shown: 37 gives cells 3 and 7, and 125 gives 2 and 5.
  clock.digits->AlphaDrawImage(dc, cx - dw - 3, dy, dw, dh, dw * (secondsLeft / 10 % 10), 0, kWhite);
  clock.digits->AlphaDrawImage(dc, cx + 3, dy, dw, dh, dw * (secondsLeft % 10), 0, kWhite);
  const int aw = clock.upDown->GetWidth() / 2, ah = clock.upDown->GetHeight();
  const int lw = clock.side->GetWidth() / 2, lh = clock.side->GetHeight();
  switch (pointed) {
    case 0: clock.upDown->AlphaDrawImage(dc, (W - aw) / 2, (H - bh) / 2 - ah, aw, ah, 0, 0, kWhite); break;
    case 1: clock.side->AlphaDrawImage(dc, (W + bw) / 2, (H - lh) / 2, lw, lh, lw, 0, kWhite); break;
    case 2: clock.upDown->AlphaDrawImage(dc, (W - aw) / 2, (H + bh) / 2, aw, ah, aw, 0, kWhite); break;
    default: clock.side->AlphaDrawImage(dc, (W - bw) / 2 - lw, (H - lh) / 2, lw, lh, 0, 0, kWhite); break;
  }
}

// Cells 0 庄, 1 南, 2 西, 3 北: the seat after the banker going round is 北.
void DrawSeatFlag(CDC* dc, CPngImage& flags, CPoint at, WORD seat, WORD banker) {
  if (banker >= kSeats || seat >= kSeats) return;
  // Adding kSeats keeps the difference from going negative: seat 0 with banker 3 gives 1, which
  // the next line turns into cell 3.
  int k = (seat - banker + kSeats) % kSeats;
  if (k == 1 || k == 3) k = 4 - k;
  flags.DrawImage(dc, at.x, at.y, 23, 19, 23 * k, 0);
}

// A dark plate under it: the grey reads on it as it does not on the green table.
void DrawBaseScore(CDC* dc, std::int64_t score, CPoint at) {
  // The fixed text is 14 bytes in UTF-8 and the longest score 20 characters, so 64 bytes hold the
  // line.
  char text[64];
  std::snprintf(text, sizeof(text), "底分：[%lld]分", static_cast<long long>(score));
  const CSize extent = dc->GetTextExtent(text, static_cast<int>(std::strlen(text)));
  dc->FillSolidRect(at.x - 6, at.y - 4, extent.cx + 12, extent.cy + 8, kBaseScorePlate);
  common::DrawOutlinedText(dc, text, 0x787878, 0x5A6464, at.x, at.y);
}

int ActionRow(BYTE action) {
  // The lowest matching bit wins, so a mask of 0x18 gives row 1.
  if (action & 0x08) return 1;
  if (action & 0x10) return 2;
  if (action & 0x20) return 3;
  if (action & 0x40) return 4;
  return 0;
}

void DrawActionCell(CDC* dc, CPngImage& frames, CPoint centre, BYTE action, int frame) {
  const int cw = frames.GetWidth() / kActionFrames, ch = frames.GetHeight() / kActionRows;
  // The remainder keeps the source cell inside the picture for a frame number of 12 or more.
  frames.DrawImage(dc, centre.x - cw / 2, centre.y - ch / 2, cw, ch, cw * (frame % kActionFrames), ch * ActionRow(action));
}

}  // namespace mahjong
