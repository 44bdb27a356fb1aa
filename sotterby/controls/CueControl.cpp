/*
 * Shows two seats and the shot controls in one window, and takes the player's clicks on spin,
 * elevation and strength. Setters store a value and ask for a repaint; OnPaint then draws
 * everything from the stored fields. The power swing is worked out from elapsed time: StartSwing
 * records the time, power and direction, CatchUpSwing replays the steps from there, and StopSwing
 * settles the final power. Clicks count only in the player's own turn. Pictures are named in the
 * constructor and loaded in OnCreate.
 */
#include "sotterby/controls/CueControl.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/ui/WindowHelp.h"
#include "platform/frame/GameFrameView.h"
#include "win/textcodec.h"

namespace sotterby {

namespace {

constexpr COLORREF kLabel = RGB(255, 240, 200);
constexpr COLORREF kStrengthFill = RGB(61, 253, 9);
constexpr COLORREF kPowerFill = RGB(255, 100, 25);
constexpr int kBarWidth = 97;
constexpr int kBarHeight = 5;
constexpr int kSeatPanelX[2] = {230, 620};

}  // namespace

void DrawPicture(CDC* dc, CSkinImage& picture, const CRect& rect, PictureAlign align, bool keyed, COLORREF key) {
  if (picture.IsNull() || rect.IsRectEmpty()) return;
  const int w = picture.GetWidth(), h = picture.GetHeight();
  auto put = [&](int x, int y, int width, int height) {
    if (keyed)
      picture.AlphaDrawImage(dc, x, y, width, height, 0, 0, key);
    else
      picture.BitBlt(dc->GetSafeHdc(), x, y, width, height, 0, 0);
  };
  if (align == PictureAlign::kTile) {
    for (int y = rect.top; y < rect.bottom; y += h)
      for (int x = rect.left; x < rect.right; x += w) put(x, y, std::min(w, rect.right - x), std::min(h, rect.bottom - y));
    return;
  }
  // Alignments other than tiling are read as a 3 by 3 grid, row by row from 1. Value 5 gives
  // column 4, so across 1 and down 1: centred both ways. The enumerators' order must keep to this.
  const int column = static_cast<int>(align) - 1;
  const int across = column % 3, down = column / 3;
  const int x = across == 0 ? rect.left : across == 1 ? rect.left + (rect.Width() - w) / 2 : rect.right - w;
  const int y = down == 0 ? rect.top : down == 1 ? rect.top + (rect.Height() - h) / 2 : rect.bottom - h;
  put(x, y, w, h);
}

CCueControl::CCueControl() {
  const HINSTANCE module = AfxGetInstanceHandle();
  m_ImageBack.SetLoadInfo(kBackPicture, module);
  m_ImageSpin.SetLoadInfo(kSpinPicture, module);
  m_ImageElevation.SetLoadInfo(kElevationPicture, module);
  m_ImageSpinDot.SetLoadInfo(kSpinDotPicture, module);
  m_ImageSeatPanel.SetLoadInfo(kSeatPanelPicture, module);
  m_ImageTargets.SetLoadInfo(kTargetBalls, module);
}

BOOL CCueControl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

int CCueControl::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  for (CSkinImage* image : {&m_ImageBack, &m_ImageSpin, &m_ImageElevation, &m_ImageSpinDot, &m_ImageSeatPanel,
                            &m_ImageTargets})
    image->LoadImage();
  return 0;
}

void CCueControl::OnDestroy() {
  // Stopped before the base class handles the message, while the window handle is still there for
  // KillTimer.
  StopSwing();
  CWnd::OnDestroy();
}

int CCueControl::Right() const {
  // Stays zero when there is no window, so positions can be asked for before Create.
  CRect rc(0, 0, 0, 0);
  if (GetSafeHwnd()) GetClientRect(&rc);
  return rc.right;
}

void CCueControl::Redraw() {
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CCueControl::SetPower(int value) {
  // The raw value is kept, as the swing runs past both ends of the scale; only the bar is clamped.
  // A value of 50 gives 50 * 97 / 100 = 48 pixels, and 120 gives the full 97.
  m_nPower = value;
  m_dPowerSwing = value;
  m_nBarLength = std::clamp(value, 0, 100) * kBarWidth / 100;
  Redraw();
}

int CCueControl::ShotPower() const { return std::clamp(m_nPower, 0, 100); }

void CCueControl::StartSwing(DWORD at) {
  // A second start during a swing is ignored, so the recorded start time and power stay those of
  // the first.
  if (m_bSwinging || !GetSafeHwnd()) return;
  m_bSwinging = true;
  m_dwSwingStart = at;
  m_nSwingStartPower = m_nPower;
  m_bSwingStartUp = m_bSwingUp;
  SetTimer(kSwingTimer, kSwingMs, nullptr);
}

void CCueControl::StopSwing(DWORD at) {
  if (!m_bSwinging) return;
  // Must come before the flag is cleared, since CatchUpSwing does nothing once m_bSwinging is
  // false.
  CatchUpSwing(at);
  m_bSwinging = false;
  if (GetSafeHwnd()) KillTimer(kSwingTimer);
}

void CCueControl::CatchUpSwing(DWORD at) {
  if (!m_bSwinging) return;
  // Played again from the start, so a time earlier than a timer's step
  // already taken puts the swing back where it stood then.
  const auto held = static_cast<std::int32_t>(at - m_dwSwingStart);
  // The signed difference stays right when the tick counter wraps, and a time before the start
  // counts as no steps. Steps depend on time held, not on how many timer messages arrived.
  const int steps = held > 0 ? held / static_cast<std::int32_t>(kSwingMs) : 0;
  int power = m_nSwingStartPower;
  bool up = m_bSwingStartUp;
  for (int i = 0; i < steps; ++i) {
    power += up ? 5 : -5;
    // The turn takes effect on the next step. Rising from 0, step 24 reaches 120 and step 25 gives
    // 115; step 50 reaches -10 and the power climbs again.
    if (power > 119) up = false;
    if (power < -9) up = true;
  }
  m_bSwingUp = up;
  if (power != m_nPower) SetPower(power);
}

void CCueControl::OnTimer(UINT_PTR id) {
  if (id != kSwingTimer) return CWnd::OnTimer(id);
  CatchUpSwing();
}

void CCueControl::SetSpinPoint(double x, double y, bool elevation) {
  // Spin is stored with y upward, elevation with y downward as on screen; OnPaint therefore
  // subtracts the one and adds the other.
  if (!elevation) {
    m_dSpinX = x;
    m_dSpinY = y;
  } else {
    m_dElevationX = x;
    m_dElevationY = y;
    // The clamp keeps acos within its domain, and a NaN, which passes through it, ends as 0
    // degrees. An x of half the radius gives 60, and an x of 0 gives 90.
    const double ratio = std::clamp(x / kElevationRadius, -1.0, 1.0);
    m_nElevation = std::isfinite(ratio) ? static_cast<int>(std::acos(ratio) * 180 / 3.14) : 0;
  }
  Redraw();
}

void CCueControl::SetSeatScore(int seat, int value, bool add) {
  if (seat != 0 && seat != 1) return;
  // A server's points may be anything: the sum is held at int's ends.
  const std::int64_t sum = std::int64_t{m_nScore[seat]} + value;
  m_nScore[seat] = add ? static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX)) : value;
  Redraw();
}

void CCueControl::SetSeatTarget(int seat, BYTE value) {
  if (seat != 0 && seat != 1) return;
  m_cbTarget[seat] = value;
  // At most one seat shows a target, so setting one clears the other.
  m_cbTarget[1 - seat] = kNoTarget;
  Redraw();
}

void CCueControl::SetPractice(bool practice) {
  m_bPractice = practice;
  Redraw();
}

void CCueControl::SetStrength(double strength) {
  // NaN or infinity leaves the old strength, because clamp would let NaN through.
  m_dStrength = std::isfinite(strength) ? std::clamp(strength, 0.0, 1.0) : m_dStrength;
  Redraw();
}

bool CCueControl::OverSpin(CPoint point) const {
  const double dx = point.x - SpinCentre().x, dy = point.y - SpinCentre().y;
  return dx * dx + dy * dy < kSpinRadius * kSpinRadius;
}

bool CCueControl::OverElevation(CPoint point) const {
  const CPoint c = ElevationCentre();
  const double dx = point.x - c.x, dy = point.y - c.y;
  // Takes the upper right quarter without its axes, so a point that passes has both offsets
  // non-zero. OnLButtonDown relies on this when it divides by their squared length.
  return point.x > c.x && point.y < c.y && dx * dx + dy * dy < kElevationRadius * kElevationRadius;
}

BOOL CCueControl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (m_cbGameState != kStateOwnTurn) return CWnd::OnSetCursor(wnd, hitTest, message);
  CPoint point;
  ::GetCursorPos(&point);
  ScreenToClient(&point);
  // The hand shows a little left of the spin circle's centre, as it always has.
  const double dx = point.x - (Right() - 164), dy = point.y - 32;
  const CPoint e = ElevationCentre();
  const double ex = point.x - e.x, ey = point.y - e.y;
  const bool hand = dx * dx + dy * dy < kSpinRadius * kSpinRadius || (ex > 0 && ey < 0 && ex * ex + ey * ey < 1640);
  ::SetCursor(hand ? ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_CURSOR_HAND))
                   : ::LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

void CCueControl::OnLButtonDown(UINT flags, CPoint point) {
  CWnd::OnLButtonDown(flags, point);
  if (m_cbGameState != kStateOwnTurn) return;
  if (OverSpin(point)) {
    // Screen y grows downward, so the operands are swapped to store y upward.
    SetSpinPoint(point.x - SpinCentre().x, SpinCentre().y - point.y, false);
    return;
  }
  if (OverElevation(point)) {
    const CPoint c = ElevationCentre();
    const double dx = point.x - c.x, dy = point.y - c.y, s = dx * dx + dy * dy;
    SetSpinPoint(kElevationRadius * std::sqrt(dy * dy / s), -kElevationRadius * std::sqrt(dx * dx / s), true);
    return;
  }
  const CPoint bar = BarOrigin();
  if (point.x > bar.x && point.x < Right() - 82 && point.y > bar.y && point.y < bar.y + kBarHeight) {
    // A hundredth per pixel matches OnPaint, which fills 100 pixels per unit: a click 50 pixels in
    // gives 0.5 and a fill about that long.
    m_dStrength = (point.x - bar.x) * 0.01;
    Redraw();
  }
}

void CCueControl::DrawSeat(CDC& dc, int seat, int left) {
  CFont font;
  font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  CFont* old = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kLabel);
  dc.TextOut(left + 66, 9, "用户");
  dc.TextOut(left + 66, 33, "目标球");
  dc.TextOut(left + 66, 57, "得分");
  // The labels are drawn for an empty seat too; name, face, target, score and clock need a seated
  // user.
  const tagUserData* user = m_pSeats ? m_pSeats->GetUserInfo(static_cast<WORD>(seat)) : nullptr;
  if (user != nullptr) {
    const std::string name = textcodec::GbkFieldToUtf8(user->szName, sizeof(user->szName));
    dc.SetTextColor(RGB(255, 255, 255));
    dc.TextOut(left + 112, 9, name.c_str());
    m_pSeats->DrawUserFace(&dc, user, left + 12, (80 - m_pSeats->m_nYFace) / 2, false);
    // The target value picks a cell in a strip with 23 pixels per ball, so kNoTarget must be ruled
    // out first.
    if (m_cbTarget[seat] != kNoTarget && !m_ImageTargets.IsNull())
      m_ImageTargets.AlphaDrawImage(&dc, left + 112, 28, 22, m_ImageTargets.GetHeight(), m_cbTarget[seat] * 23, 0,
                                    RGB(255, 0, 255));
    char score[32];
    std::snprintf(score, sizeof(score), "%d 分", m_nScore[seat]);
    dc.TextOut(left + 112, 57, score);
    const WORD seconds = m_pSeats->GetUserTimer(static_cast<WORD>(seat));
    if (seconds > 0) m_pSeats->DrawUserTimer(&dc, left + 262, 40, seconds);
    if (user->cbUserStatus == US_READY && !m_bPractice) m_pSeats->DrawUserReady(&dc, left + 212, 40);
  }
  // The local font has to leave the DC before its destructor runs, as a selected font cannot be
  // deleted.
  dc.SelectObject(old);
}

void CCueControl::OnPaint() {
  common::CBufferedPaint paint(this);
  CDC& dc = paint.dc;
  const CRect& rc = paint.client;
  const int right = rc.right;
  // Painted from back to front into a buffer: the tiled back covers the old picture, so Redraw can
  // invalidate without erasing.
  DrawPicture(&dc, m_ImageBack, rc, PictureAlign::kTile, false);
  for (int seat = 0; seat < 2; ++seat) {
    DrawPicture(&dc, m_ImageSeatPanel, CRect(kSeatPanelX[seat], 0, kSeatPanelX[seat] + 300, rc.bottom),
                PictureAlign::kLeftMiddle, true);
    DrawSeat(dc, seat, kSeatPanelX[seat]);
  }
  const CPoint spin = SpinCentre();
  DrawPicture(&dc, m_ImageSpin, CRect(spin.x - 25, spin.y - 25, spin.x + 25, spin.y + 25), PictureAlign::kCentre, true);
  const CPoint e = ElevationCentre();
  DrawPicture(&dc, m_ImageElevation, CRect(e.x - 4, e.y - 48, e.x + 48, e.y + 4), PictureAlign::kLeftBottom, true);
  const int dotX = spin.x + static_cast<int>(std::lround(m_dSpinX));
  const int dotY = spin.y - static_cast<int>(std::lround(m_dSpinY));
  DrawPicture(&dc, m_ImageSpinDot, CRect(dotX - 10, dotY - 10, dotX + 10, dotY + 10), PictureAlign::kCentre, true);

  CPen pen(PS_SOLID, 2, RGB(255, 255, 0));
  CPen* oldPen = dc.SelectObject(&pen);
  dc.MoveTo(e.x, e.y);
  dc.LineTo(e.x + static_cast<int>(std::lround(m_dElevationX)), e.y + static_cast<int>(std::lround(m_dElevationY)));
  dc.SelectObject(oldPen);

  CFont font;
  font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  CFont* oldFont = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kLabel);
  char degrees[32];
  std::snprintf(degrees, sizeof(degrees), "%d 度", m_nElevation);
  dc.TextOut(right - 78, 62, degrees);
  dc.SelectObject(oldFont);

  const CPoint bar = BarOrigin();
  dc.FillSolidRect(bar.x, bar.y, kBarWidth, kBarHeight, RGB(0, 0, 0));
  // Drawn over the black bar and under the power fill, so a running swing covers the strength mark
  // as far as it reaches.
  dc.FillSolidRect(bar.x, bar.y, static_cast<int>(m_dStrength * 100), kBarHeight, kStrengthFill);
  if (m_nBarLength > 0) dc.FillSolidRect(bar.x, bar.y, m_nBarLength, kBarHeight, kPowerFill);
}

}  // namespace sotterby
