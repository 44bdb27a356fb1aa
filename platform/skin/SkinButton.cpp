/*
 * Draws push buttons from a strip of state pictures and can cut the window to the picture's
 * outline. Every way of setting a picture ends in TakeStrip, which works out the cell size and
 * resizes an existing window to it; OnPaint then picks the cell from CurrentState. CRgnButton adds
 * ApplyRegion, which builds a region from the first cell by leaving out the key colour and hands a
 * copy to the window. Pictures may be set before or after the window is created, because Create
 * and OnCreate pick up what is already loaded.
 */
#include "platform/skin/SkinButton.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/skin/SkinArt.h"
#include "win/surface.h"

namespace skin {

namespace {

// The union of `regions`, merged in pairs so that each pass costs what the
// regions hold (one growing region would cost the square of it). Takes the
// handles; an empty list gives an empty region.
HRGN MergeRegions(std::vector<HRGN> regions) {
  if (regions.empty()) return CreateRectRgn(0, 0, 0, 0);
  // Five regions become three, then two, then one; an odd last one is carried over to the next
  // pass. kept never runs ahead of i, so no unread handle is overwritten.
  while (regions.size() > 1) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < regions.size(); i += 2) {
      if (i + 1 < regions.size()) {
        CombineRgn(regions[i], regions[i], regions[i + 1], RGN_OR);
        DeleteObject(regions[i + 1]);
      }
      regions[kept++] = regions[i];
    }
    regions.resize(kept);
  }
  return regions.front();
}

}  // namespace

// Coordinates in the result are relative to (x0, y0), and pixels outside the surface count as
// empty. The caller owns the returned region.
HRGN RegionFromSurface(const gdi::Surface& s, int x0, int y0, int width, int height, COLORREF key) {
  // The top byte is masked off on both sides, so only the colour decides whether a pixel is the
  // key.
  const std::uint32_t keyPixel = gdi::PixelFromColorref(key) & 0x00FFFFFFu;
  auto solid = [&](int x, int y) {
    return s.Contains(x0 + x, y0 + y) && (s.At(x0 + x, y0 + y) & 0x00FFFFFFu) != keyPixel;
  };
  // Runs of solid pixels row by row; rows with the same runs make one band.
  std::vector<HRGN> parts;
  std::vector<int> band, row;
  int bandTop = 0;
  // band holds start and end pairs, ends exclusive. If rows 0 to 3 are all {2, 6} and row 4
  // differs, closeBand(4) adds the rectangle (2, 0)-(6, 4).
  auto closeBand = [&](int bottom) {
    for (std::size_t i = 0; i + 1 < band.size(); i += 2)
      parts.push_back(CreateRectRgn(band[i], bandTop, band[i + 1], bottom));
  };
  for (int y = 0; y < height; ++y) {
    row.clear();
    for (int x = 0; x < width;) {
      while (x < width && !solid(x, y)) ++x;
      const int start = x;
      while (x < width && solid(x, y)) ++x;
      if (x > start) {
        row.push_back(start);
        row.push_back(x);
      }
    }
    if (row != band) {
      closeBand(y);
      // The old band lands in row, which is cleared at the top of the next pass.
      band.swap(row);
      bandTop = y;
    }
  }
  // The last band has no differing row after it, so it is closed here at the full height.
  closeBand(std::max(height, 0));
  return MergeRegions(std::move(parts));
}

HRGN RegionFromBitmap(HBITMAP bitmap, int x0, int y0, int width, int height, COLORREF key) {
  const gdi::Surface* s = bitmap ? gdi::GetBitmapSurface(bitmap) : nullptr;
  if (!s) return CreateRectRgn(0, 0, 0, 0);
  return RegionFromSurface(*s, x0, y0, width, height, key);
}

}  // namespace skin

// ---- CSkinButton ----------------------------------------------------------------

bool CSkinButton::TakeStrip(int states) {
  if (!m_image.LoadImage()) {
    m_hasImage = false;
    return false;
  }
  int w = m_image.GetWidth();
  // Without a given count, five states are assumed unless only four divide the width: 84 gives 4
  // cells of 21, but 320 gives 5 of 64. A four-state strip whose width is also a multiple of 5
  // needs its count passed in.
  if (states <= 0) states = (w % 5 != 0 && w % 4 == 0) ? 4 : 5;
  m_states = states;
  m_cell = CSize(w / states, m_image.GetHeight());
  // A strip narrower than its number of states gives a cell of width 0 and counts as no picture.
  m_hasImage = m_cell.cx > 0 && m_cell.cy > 0;
  if (m_hasImage && GetSafeHwnd())
    SetWindowPos(nullptr, 0, 0, m_cell.cx, m_cell.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (GetSafeHwnd()) Invalidate(FALSE);
  return m_hasImage;
}

bool CSkinButton::SetButtonImage(UINT bitmapId, HINSTANCE module, bool useSkinRes, int states) {
  m_image.SetLoadInfo(bitmapId, module, useSkinRes);
  return TakeStrip(states);
}

bool CSkinButton::SetButtonImage(LPCTSTR resourceName, HINSTANCE module, bool useSkinRes, int states) {
  m_image.SetLoadInfo(resourceName, module, useSkinRes);
  return TakeStrip(states);
}

void CSkinButton::ResetButtonImage() {
  m_image.Destroy();
  m_hasImage = false;
  m_states = 5;
  m_cell = CSize(0, 0);
  if (GetSafeHwnd()) Invalidate(FALSE);
}

BOOL CSkinButton::Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  RECT r = rect;
  // With a picture loaded, the caller's rectangle only sets the position; the size is one cell.
  if (m_hasImage) {
    r.right = r.left + m_cell.cx;
    r.bottom = r.top + m_cell.cy;
  }
  return CButton::Create(caption, style | BS_PUSHBUTTON, r, parent, id);
}

// The order is the priority: disabled wins over pressed, and pressed over hover.
int CSkinButton::CurrentState() const {
  if (!IsWindowEnabled()) return 3;
  if (GetState() & BST_PUSHED) return 1;
  if (m_hover) return 2;
  return 0;
}

void CSkinButton::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  int state = CurrentState();
  if (m_hasImage) {
    // A strip with too few cells shows its normal cell, for example when a three-state button is
    // disabled.
    int cell = state < m_states ? state : 0;
    m_image.AlphaDrawImage(&dc, 0, 0, m_cell.cx, m_cell.cy, cell * m_cell.cx, 0, skin::kKeyColour);
  } else if (client.Width() > 0 && client.Height() > 0) {
    // Four cells are enough because CurrentState returns 0 to 3. The strip is made for this one
    // paint at the client size and deleted below.
    HBITMAP strip = skin::CreateButtonStrip(client.Width(), client.Height(), 4);
    skin::DrawBitmap(dc.m_hDC, strip, 0, 0, client.Width(), client.Height(), state * client.Width(), 0,
                     skin::kKeyColour, true);
    DeleteObject(strip);
  }
  CString text;
  GetWindowText(text);
  if (!text.IsEmpty()) {
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(state == 3 ? RGB(128, 128, 128) : m_textColour);
    CFont* old = dc.SelectObject(GetParent() ? GetParent()->GetFont() : nullptr);
    CRect r = client;
    if (state == 1) r.OffsetRect(1, 1);
    dc.DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (old) dc.SelectObject(old);
  }
}

void CSkinButton::OnMouseMove(UINT flags, CPoint point) {
  // TME_LEAVE reports a single leave and then ends, so tracking is asked for again on the first
  // move after OnMouseLeave clears m_hover.
  if (!m_hover) {
    m_hover = true;
    TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    TrackMouseEvent(&tme);
    Invalidate(FALSE);
  }
  CButton::OnMouseMove(flags, point);
}

void CSkinButton::OnMouseLeave() {
  m_hover = false;
  Invalidate(FALSE);
  CButton::OnMouseLeave();
}

// ---- CRgnButton -----------------------------------------------------------------

CRgnButton::~CRgnButton() {
  if (m_region) DeleteObject(m_region);
}

bool CRgnButton::LoadRgnImage(HINSTANCE module, UINT bitmapId, COLORREF key) {
  m_key = key;
  bool ok = SetButtonImage(bitmapId, module, false);
  ApplyRegion();
  return ok;
}

bool CRgnButton::LoadRgnImage(LPCTSTR resourceName, HINSTANCE module, COLORREF key) {
  m_key = key;
  bool ok = SetButtonImage(resourceName, module, false);
  ApplyRegion();
  return ok;
}

// Makes five cells of 80 x 28. The strip must carry the caller's key because both ApplyRegion and
// OnPaint leave out m_key, not the default colour.
bool CRgnButton::LoadDefaultRgnImage(COLORREF key) {
  m_key = key;
  gdi::Surface strip = skin::DrawButtonStrip(80, 28, 5);
  // The default strip is keyed in magenta; re-key it to the caller's colour.
  const std::uint32_t from = gdi::PixelFromColorref(skin::kKeyColour);
  const std::uint32_t to = gdi::PixelFromColorref(key);
  for (auto& p : strip.pixels)
    if (p == from) p = to;
  m_image.Attach(gdi::CreateBitmapFromSurface(std::move(strip)));
  bool ok = TakeStrip(5);
  ApplyRegion();
  return ok;
}

// Has to run after each change of picture or key, since m_region is derived from both.
void CRgnButton::ApplyRegion() {
  if (m_region) DeleteObject(m_region);
  m_region = m_hasImage ? skin::RegionFromBitmap(m_image, 0, 0, m_cell.cx, m_cell.cy, m_key) : nullptr;
  if (m_region && GetSafeHwnd()) {
    // The system owns a region once SetWindowRgn accepts it, so it gets a copy and m_region stays
    // ours to delete.
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(copy, m_region, nullptr, RGN_COPY);
    SetWindowRgn(copy, TRUE);
  }
}

BOOL CRgnButton::Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CSkinButton::Create(caption, style, rect, parent, id);
}

int CRgnButton::OnCreate(LPCREATESTRUCT cs) {
  if (CSkinButton::OnCreate(cs) == -1) return -1;
  // A picture loaded before the window existed could not shape it then, so the region is applied
  // now.
  ApplyRegion();
  return 0;
}

void CRgnButton::OnPaint() {
  CPaintDC dc(this);
  int state = CurrentState();
  // There is no drawn fallback here: without a picture only the caption appears.
  if (m_hasImage) {
    int cell = state < m_states ? state : 0;
    m_image.AlphaDrawImage(&dc, 0, 0, m_cell.cx, m_cell.cy, cell * m_cell.cx, 0, m_key);
  }
  CString text;
  GetWindowText(text);
  if (!text.IsEmpty()) {
    CRect r;
    GetClientRect(&r);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(state == 3 ? RGB(128, 128, 128) : m_textColour);
    if (state == 1) r.OffsetRect(1, 1);
    dc.DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}
