/*
 * Draws the frames of skinned dialogs, places a maximised window and shapes a dialog by its
 * picture. Painting is done while the background is erased: the dialog fills its client area, then
 * the shared frame code adds the bar, border and title. One title height serves the drawn bar, the
 * hit test and the client offset, so the three stay in step. A shaped dialog may get its picture
 * before or after its window exists; the region is set at whichever comes later.
 */
#include "platform/skin/SkinDialog.h"

#include "platform/skin/SkinArt.h"
#include "platform/skin/SkinButton.h"
#include "platform/skin/SkinControls.h"

// ---- CSkinWndObject ---------------------------------------------------------------

void CSkinWndObject::MaxSizeWindow() {
  if (!m_window || !m_window->GetSafeHwnd()) return;
  // Taken only while not maximised, so a second call doesn't replace the saved rectangle with the
  // maximised one.
  if (!m_maxSize) m_window->GetWindowRect(&m_restore);
  RECT work{};
  // The work area leaves out the taskbar, which a full-screen size would cover.
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  m_maxSize = true;
  m_window->SetWindowPos(nullptr, work.left, work.top, work.right - work.left, work.bottom - work.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSkinWndObject::RestoreWindow() {
  if (!m_window || !m_window->GetSafeHwnd() || !m_maxSize) return;
  m_maxSize = false;
  // An empty saved rectangle is not applied; the window then keeps its size, though it no longer
  // counts as maximised.
  if (m_restore.Width() > 0 && m_restore.Height() > 0)
    m_window->SetWindowPos(nullptr, m_restore.left, m_restore.top, m_restore.Width(), m_restore.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSkinWndObject::OnSettingChange() {
  if (m_maxSize) {
    m_maxSize = false;
    MaxSizeWindow();
  }
}

void CSkinWndObject::DrawSkinFrame(CDC* dc, const CRect& rect, const CString& title) const {
  if (!dc) return;
  CRect bar(rect.left, rect.top, rect.right, rect.top + skin::kTitleHeight);
  skin::FillGradient(dc->m_hDC, bar, skin::kTitleTop, skin::kTitleBottom);
  // The border follows the gradient, which would otherwise paint over its top part.
  dc->Draw3dRect(&rect, skin::kBorderColour, skin::kBorderColour);
  if (!title.IsEmpty()) {
    CRect text = bar;
    text.left += 10;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(skin::kTitleText);
    CFont* old = dc->SelectObject(CSkinResourceManager::GetDefaultFont());
    dc->DrawText(title, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    // The shared font must not stay selected in the caller's DC.
    if (old) dc->SelectObject(old);
  }
}

// Only the height counts, and the row at kTitleHeight already belongs to the client area.
bool CSkinWndObject::OnTitleBar(CPoint point) const { return point.y >= 0 && point.y < skin::kTitleHeight; }

// ---- CSkinDialog -------------------------------------------------------------------

CSkinDialog::CSkinDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent), CSkinWndObject(this) {
  SetExcursion(skin::kBorderWidth, skin::kTitleHeight);
}

BOOL CSkinDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // The base call comes first; FALSE leaves the redraw to the first painting.
  SetFont(CSkinResourceManager::GetDefaultFont(), FALSE);
  return TRUE;
}

BOOL CSkinDialog::OnEraseBkgnd(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  dc->FillSolidRect(&r, skin::kFaceColour);
  CString title;
  GetWindowText(title);
  DrawSkinFrame(dc, r, title);
  return TRUE;
}

void CSkinDialog::OnLButtonDown(UINT flags, CPoint point) {
  // A maximised window is not dragged; its presses go to the base class like those below the bar.
  if (OnTitleBar(point) && !IsMaxSize()) {
    // A press posted as one on the caption lets the system run its own move loop.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    return;
  }
  CDialog::OnLButtonDown(flags, point);
}

void CSkinDialog::OnSettingChange(UINT flags, LPCTSTR section) {
  // Both bases have a member of this name, so each call is qualified.
  CSkinWndObject::OnSettingChange();
  CDialog::OnSettingChange(flags, section);
}

BOOL CSkinDialogEx::OnEraseBkgnd(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  // The base version is not called, since its fill would replace this lighter colour.
  dc->FillSolidRect(&r, RGB(244, 247, 252));
  CString title;
  GetWindowText(title);
  DrawSkinFrame(dc, r, title);
  return TRUE;
}

// ---- CRgnDialog ---------------------------------------------------------------------

CRgnDialog::~CRgnDialog() = default;

bool CRgnDialog::LoadRgnImage(HINSTANCE module, UINT bitmapId, COLORREF key) {
  m_key = key;
  m_image.SetLoadInfo(bitmapId, module, false);
  bool ok = m_image.LoadImage();
  // Without a window there is nothing to shape yet, and OnInitDialog applies the region later.
  if (ok && GetSafeHwnd()) ApplyRegion();
  return ok;
}

void CRgnDialog::ApplyRegion() {
  // Without a picture the dialog keeps its size and its rectangular shape.
  if (m_image.IsNull()) return;
  int w = m_image.GetWidth();
  int h = m_image.GetHeight();
  SetWindowPos(nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // After a successful call the system owns the region, so it is not deleted here.
  SetWindowRgn(skin::RegionFromBitmap(m_image, 0, 0, w, h, m_key), TRUE);
}

BOOL CRgnDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  ApplyRegion();
  return TRUE;
}

BOOL CRgnDialog::OnEraseBkgnd(CDC* dc) {
  DrawWindow(dc);
  return TRUE;
}

void CRgnDialog::DrawWindow(CDC* dc) {
  // A plain copy is enough, because the key pixels lie outside the window's region.
  if (!m_image.IsNull()) m_image.BitBlt(dc->m_hDC, 0, 0);
}

void CRgnDialog::OnLButtonDown(UINT flags, CPoint point) {
  // With no drawn bar, the whole picture acts as the caption.
  PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}
