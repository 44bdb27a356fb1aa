// One seat's hand in Pendry: a row of overlapping cards cut from the card
// sheet, face up or as backs, with the special backs of a seat's state, a
// clickable mode that reports the seat to the main window, and the star of a
// winner. Leaves out what the cards mean and when a seat may be chosen: the
// game dialog's.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"

namespace pendry {

class CCardControl : public CWnd {
 public:
  static constexpr std::uint16_t kNone = 0xFFFF;
  static constexpr UINT kCardSheet = 178;
  static constexpr UINT kStarStrip = 213;
  static constexpr int kStarFrames = 8;
  static constexpr UINT_PTR kStarTimer = 1;
  // Row 4 of the sheet.
  static constexpr int kSpecialRow = 4;
  static constexpr int kBackCell = 2;
  static constexpr int kChoosingCell = 5;
  static constexpr int kLookedCell = 6;

  CCardControl();
  ~CCardControl() override;

  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void SetCardData(const BYTE* cards, int count);
  int GetCardData(BYTE* buffer, int max) const;
  int GetCardCount() const { return static_cast<int>(m_Cards.size()); }
  void ShowFace(bool on);
  void SetState(std::uint16_t state);
  void SetLookedBack(bool on);
  void SetClickable(bool on);
  void SetChoosingMark(bool on);
  void SetAnimation(bool on);
  void AddBonusTag(bool add);
  void SetSpacing(int pixels);
  void SetPosition(int x, int y, int horizontal, int vertical);  // alignments: 0 left/top, 1 centre, 2 right/bottom
  // The seat a click reports and the message it sends.
  void SetSeat(std::uint16_t seat, UINT message) {
    m_wSeat = seat;
    m_uClickMessage = message;
  }
  // Top-left of the present cards at the anchor, before clamping.
  CPoint GetOrigin() const;

  bool Clickable() const { return m_bClickable; }
  bool FaceShown() const { return m_bShowFace; }
  std::uint16_t State() const { return m_wState; }
  int StarFrame() const { return m_nStarFrame; }
  bool StarOn() const { return m_bStar; }
  bool ChoosingMark() const { return m_bChoosing; }
  int BonusTags() const { return m_nBonusTags; }
  // The sheet cell (column, row) card `i` shows.
  CPoint CellOf(int i) const;
  static int CardWidth() { return s_cardWidth; }
  static int CardHeight() { return s_cardHeight; }
  // The sheet, for the view's flying cards.
  static CSkinImage& Sheet() { return s_sheet; }

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnTimer(UINT_PTR id) override;

 private:
  // The sheet and the star, once for all controls.
  static void LoadPictures();
  void Layout();
  CSize Extent() const;

  static CSkinImage s_sheet;
  static CSkinImage s_star;
  static int s_cardWidth;
  static int s_cardHeight;
  static bool s_loaded;

  std::vector<BYTE> m_Cards;
  bool m_bShowFace = false;
  bool m_bLookedBack = false;
  bool m_bClickable = false;
  bool m_bChoosing = false;
  bool m_bStar = false;
  int m_nStarFrame = 0;
  int m_nBonusTags = 0;
  int m_nSpacing = 20;
  std::uint16_t m_wState = kNone;
  std::uint16_t m_wSeat = kNone;
  UINT m_uClickMessage = kNone;
  CPoint m_Anchor{0, 0};
  int m_nAlignX = 0;
  int m_nAlignY = 0;
};

}  // namespace pendry
