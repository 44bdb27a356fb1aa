// Pendry's two small child windows of the view: CChipChooser, the digit strip
// on which the player builds a raise by clicking digit places, and
// CScoreWindow, the result of a hand per chair. Leaves out what the amounts
// mean and when the windows show: the game dialog's.
#pragma once

#include <cstdint>

#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"

namespace pendry {

class CChipChooser : public CWnd {
 public:
  static constexpr std::int64_t kLargest = 9999999;
  static constexpr std::uint16_t kNoPlace = 0xFFFF;
  static constexpr UINT kPlate = 191;
  static constexpr UINT kDigits = 192;
  static constexpr UINT kMarker = 208;
  static constexpr int kStripRight = 132;

  CChipChooser();
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void SetCellScore(std::int64_t cell);
  void SetMaximum(std::int64_t maximum);
  void SetMinimum(std::int64_t value);
  void SetValue(std::int64_t value);
  std::int64_t GetValue() const { return m_lValue; }
  void SetOrigin(int x, int y);

  std::int64_t Maximum() const { return m_lMaximum; }
  std::int64_t SmallestStep() const { return m_lStep; }
  std::uint16_t Places() const { return m_wPlaces; }
  std::uint16_t HoverPlace() const { return m_wHover; }
  int DigitWidth() const { return m_nDigitWidth; }
  // The digit place under a client point, kNoPlace outside the strip.
  std::uint16_t PlaceAt(CPoint point) const;

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnLButtonUp(UINT flags, CPoint point) override;

 private:
  void Redraw();

  CSkinImage m_ImagePlate;
  CSkinImage m_ImageDigits;
  CSkinImage m_ImageMarker;
  std::int64_t m_lValue = 0;
  std::int64_t m_lMaximum = 0;
  std::int64_t m_lStep = 10;
  std::uint16_t m_wPlaces = 0;
  std::uint16_t m_wHover = kNoPlace;
  int m_nDigitWidth = 14;
};

class CScoreWindow : public CWnd {
 public:
  static constexpr int kChairs = 5;
  static constexpr UINT kBack = 160;
  static constexpr UINT kMarks = 199;

  CScoreWindow();
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void Clear();
  void SetFee(int chair, std::int64_t fee);
  // `name` is UTF-8; it is cut to 31 bytes, at a character boundary.
  void SetLine(int chair, const char* name, std::int64_t score, std::int64_t bonus);

  const char* Name(int chair) const { return m_szName[chair]; }
  std::int64_t Score(int chair) const { return m_lScore[chair]; }
  std::int64_t Bonus(int chair) const { return m_lBonus[chair]; }
  std::int64_t Fee(int chair) const { return m_lFee[chair]; }
  // The chair shown in row `row`, or -1 when fewer rows show.
  int ChairOfRow(int row) const;

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnMove(int x, int y) override;

 private:
  CSkinImage m_ImageBack;
  CSkinImage m_ImageMarks;
  std::int64_t m_lFee[kChairs] = {};
  std::int64_t m_lBonus[kChairs] = {};
  std::int64_t m_lScore[kChairs] = {};
  char m_szName[kChairs][32] = {};
};

}  // namespace pendry
