// Sotterby's cue control: the strip over the top of the table view with the
// two seat panels (face, name, target ball, score, countdown, ready mark) and
// the shot settings (the power that swings while the player holds the mouse
// on the table, the spin point, the cue elevation and the strength). Leaves
// out when a shot is made and what it sends: the game dialog's.
#pragma once

#include <cstdint>

#include "platform/skin/SkinImage.h"
#include "sotterby/controls/ControlMessages.h"
#include "win/afxwin.h"

class CGameFrameView;

namespace sotterby {

// How a picture goes into a rectangle: tiled over it, or once at one of its
// corners, edges or centre; with a key colour left out or opaque.
enum class PictureAlign : std::uint8_t { kTile, kLeftTop, kCentreTop, kRightTop, kLeftMiddle, kCentre, kRightMiddle,
                                         kLeftBottom, kCentreBottom, kRightBottom };
void DrawPicture(CDC* dc, CSkinImage& picture, const CRect& rect, PictureAlign align, bool keyed,
                 COLORREF key = RGB(255, 0, 255));

class CCueControl : public CWnd {
 public:
  static constexpr UINT kBackPicture = 138;
  static constexpr UINT kSpinPicture = 137;
  static constexpr UINT kElevationPicture = 139;
  static constexpr UINT kSpinDotPicture = 140;
  static constexpr UINT kSeatPanelPicture = 151;
  static constexpr UINT kTargetBalls = 149;
  static constexpr UINT_PTR kSwingTimer = 10;
  static constexpr UINT kSwingMs = 40;
  static constexpr BYTE kNoTarget = 255;
  static constexpr double kSpinRadius = 21;
  static constexpr double kElevationRadius = 41;

  CCueControl();
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // The view whose seats the panels show (may stay null: no users drawn).
  void SetSeatSource(CGameFrameView* view) { m_pSeats = view; }

  void SetPower(int value);
  // The swing starts at `at` (the press's message time, else now) and
  // stops where it stood at `at` (the release's): the power a press gives
  // is its length, however late its messages are handled.
  void StartSwing() { StartSwing(::GetTickCount()); }
  void StartSwing(DWORD at);
  void StopSwing() { StopSwing(::GetTickCount()); }
  void StopSwing(DWORD at);
  // Brings the swing to where 40-ms steps from its start to `at` (else now)
  // take it: a late or merged timer never leaves the power behind the clock.
  void CatchUpSwing() { CatchUpSwing(::GetTickCount()); }
  void CatchUpSwing(DWORD at);
  // `elevation` false sets the spin point (offset from the spin picture's
  // centre, y up), true the elevation point.
  void SetSpinPoint(double x, double y, bool elevation);
  void SetSeatScore(int seat, int value, bool add);
  void SetSeatTarget(int seat, BYTE value);
  void SetGameState(BYTE state) { m_cbGameState = state; }
  void SetPractice(bool practice);
  void SetStrength(double strength);

  int Power() const { return m_nPower; }
  // The power a shot takes now: the swing held to 0 .. 100.
  int ShotPower() const;
  double PowerSwing() const { return m_dPowerSwing; }
  double Strength() const { return m_dStrength; }
  int Elevation() const { return m_nElevation; }
  bool Swinging() const { return m_bSwinging; }
  int BarLength() const { return m_nBarLength; }
  double SpinX() const { return m_dSpinX; }
  double SpinY() const { return m_dSpinY; }
  double ElevationX() const { return m_dElevationX; }
  double ElevationY() const { return m_dElevationY; }
  int SeatScore(int seat) const { return seat == 0 || seat == 1 ? m_nScore[seat] : 0; }
  BYTE SeatTarget(int seat) const { return seat == 0 || seat == 1 ? m_cbTarget[seat] : kNoTarget; }

  // Geometry from the client rectangle's right edge.
  CPoint SpinCentre() const { return {Right() - 161, 32}; }
  CPoint ElevationCentre() const { return {Right() - 131, 56}; }
  CPoint BarOrigin() const { return {Right() - 182, 58}; }

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnTimer(UINT_PTR id) override;

 private:
  int Right() const;
  bool OverSpin(CPoint point) const;
  bool OverElevation(CPoint point) const;
  void Redraw();
  void DrawSeat(CDC& dc, int seat, int left);

  CSkinImage m_ImageBack;
  CSkinImage m_ImageSpin;
  CSkinImage m_ImageElevation;
  CSkinImage m_ImageSpinDot;
  CSkinImage m_ImageSeatPanel;
  CSkinImage m_ImageTargets;
  CGameFrameView* m_pSeats = nullptr;

  BYTE m_cbTarget[2] = {kNoTarget, kNoTarget};
  bool m_bSwinging = false;
  bool m_bSwingUp = true;
  DWORD m_dwSwingStart = 0;
  int m_nSwingStartPower = 0;
  bool m_bSwingStartUp = true;
  int m_nPower = 0;
  int m_nScore[2] = {};
  double m_dSpinX = 0, m_dSpinY = 0;
  double m_dElevationX = kElevationRadius, m_dElevationY = 0;
  bool m_bPractice = true;
  int m_nBarLength = 0;
  double m_dStrength = 0.9;
  double m_dPowerSwing = 0;
  int m_nElevation = 0;
  BYTE m_cbGameState = kStateIdle;
};

}  // namespace sotterby
