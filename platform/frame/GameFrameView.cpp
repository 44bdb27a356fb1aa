/*
 * Paints a table view either on the window's own thread or through a painter that runs a drawing
 * loop of its own. The loop draws into a private surface, compares it with the last shown frame,
 * swaps the two under a lock and posts one notice; the view answers by invalidating the changed
 * part, and its paint handler copies that part from the front surface. The changed rectangle and
 * the notice flag are what the two threads hand each other. The painter starts once the window
 * exists and is joined before the window goes.
 */
#include "platform/frame/GameFrameView.h"

#include <algorithm>
#include <cstring>
#include <deque>

#include "platform/frame/FrameArt.h"
#include "platform/frame/GameFrameDlg.h"
#include "win/winbase.h"

namespace {
// Posted by the drawing thread when a frame is ready.
constexpr UINT WM_FRAME_DRAWN = WM_APP + 0x3F0;

// The smallest rectangle holding every pixel where two frames differ (all
// of `now` when their sizes differ; empty when they are the same).
RECT DifferingRect(const gdi::Surface& now, const gdi::Surface& before) {
  if (now.width != before.width || now.height != before.height) return RECT{0, 0, now.width, now.height};
  const std::size_t rowBytes = static_cast<std::size_t>(now.width) * sizeof(std::uint32_t);
  // Starts inside out, so the first differing row sets all four edges; if no row differs, right
  // stays 0 and the last line returns an empty rectangle.
  RECT r{now.width, now.height, 0, 0};
  for (int y = 0; y < now.height; ++y) {
    const std::uint32_t* a = now.Row(y);
    const std::uint32_t* b = before.Row(y);
    if (std::memcmp(a, b, rowBytes) == 0) continue;
    // Whole blocks compared first, then the pixels of the block that differs.
    constexpr int kBlock = 64;
    const auto same = [&](int from, int count) {
      return std::memcmp(a + from, b + from, static_cast<std::size_t>(count) * sizeof(std::uint32_t)) == 0;
    };
    // The row is known to differ, so the pixel scans below stop without a bounds check. With width
    // 200 and only pixel 130 changed, left goes 0, 64, 128, then 130; right goes 200, 136, then
    // down to 131, giving the span 130 to 131.
    int left = 0;
    while (left + kBlock <= now.width && same(left, kBlock)) left += kBlock;
    while (a[left] == b[left]) ++left;
    int right = now.width;
    while (right - kBlock >= left && same(right - kBlock, kBlock)) right -= kBlock;
    while (a[right - 1] == b[right - 1]) --right;
    r.left = std::min<LONG>(r.left, left);
    r.right = std::max<LONG>(r.right, right);
    if (r.top > y) r.top = y;
    r.bottom = y + 1;
  }
  return r.right > r.left ? r : RECT{0, 0, 0, 0};
}
}  // namespace

// ---- CThreadDraw -------------------------------------------------------------------

CThreadDraw::CThreadDraw(CWnd* window) : m_pWnd(window) {}

CThreadDraw::~CThreadDraw() { EndThread(); }

bool CThreadDraw::InitDraw(CDC* dc) { return true; }
void CThreadDraw::UnInitDraw() {}

// A running loop picks the size up on its next pass. If it reads between the two stores, the
// following pass sees a size other than the shown one and draws again.
void CThreadDraw::SetViewSize(int width, int height) {
  m_width = width;
  m_height = height;
}

bool CThreadDraw::BeginThread(CWnd* window, UINT frameMessage) {
  if (m_thread) return true;
  if (!m_pWnd) m_pWnd = window;
  // EndThread leaves the flag set, so it is cleared before a new thread can read it. The window
  // handle and message are likewise stored before CreateThread, as ThreadMain copies them at its
  // start.
  m_stop = false;
  m_notify = window ? window->GetSafeHwnd() : nullptr;
  m_frameMessage = frameMessage;
  m_thread = CreateThread(nullptr, 0, &CThreadDraw::Entry, this, 0, nullptr);
  return m_thread != nullptr;
}

// Blocks until the frame in progress and a possible sleep are over, so it must not be called from
// the drawing thread. The loop posts its notices instead of sending them; a sent one would wait
// for the very thread that waits here.
void CThreadDraw::EndThread() {
  m_stop = true;
  if (!m_thread) return;
  WaitForSingleObject(m_thread, INFINITE);
  CloseHandle(m_thread);
  m_thread = nullptr;
}

DWORD WINAPI CThreadDraw::Entry(LPVOID self) {
  static_cast<CThreadDraw*>(self)->ThreadMain();
  return 0;
}

// Rectangle and flag are cleared together. A frame merged earlier is in the returned rectangle; if
// its post comes after this, the extra notice finds an empty rectangle, which OnThreadFrame
// ignores.
RECT CThreadDraw::TakeChangedRect() {
  std::lock_guard<std::mutex> lock(m_frameLock);
  const RECT changed = m_changed;
  m_changed = RECT{0, 0, 0, 0};
  m_posted = false;
  return changed;
}

bool CThreadDraw::PaintFrame(HDC dc, const RECT& area) {
  // Held through the copy, so the drawing thread can't swap the surfaces halfway.
  std::lock_guard<std::mutex> lock(m_frameLock);
  if (!m_hasFrame) return false;
  HDC front = gdi::CreateSurfaceDC(&m_front, POINT{0, 0}, nullptr);
  BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, front, area.left, area.top,
         SRCCOPY);
  DeleteDC(front);
  return true;
}

void CThreadDraw::ThreadMain() {
  const HWND notify = m_notify;
  const UINT frameMessage = m_frameMessage;
  // A one-pixel surface gives InitDraw a device context before any view size is known.
  gdi::Surface back(1, 1);
  HDC initDc = gdi::CreateSurfaceDC(&back, POINT{0, 0}, nullptr);
  CDC init;
  init.Attach(initDc);
  bool ok = InitDraw(&init);
  init.Detach();
  DeleteDC(initDc);
  // UnInitDraw is not called after a failed InitDraw.
  if (!ok) return;
  std::deque<std::uint64_t> recent;
  int shownWidth = 0, shownHeight = 0;
  while (!m_stop) {
    // The size is read once per frame: the frame is drawn for that size.
    const int w = m_width.load();
    const int h = m_height.load();
    if (w > 0 && h > 0) {
      // The shown size starts at 0 by 0, so the first frame is drawn without asking FrameChanged;
      // the same goes for the first one after a resize.
      if (w != shownWidth || h != shownHeight || FrameChanged()) {
        // After a swap this surface holds an older frame, perhaps of an older size, so
        // ThreadDrawView can't count on finding the shown picture in it.
        if (back.width != w || back.height != h) back.Resize(w, h);
        HDC hdc = gdi::CreateSurfaceDC(&back, POINT{0, 0}, nullptr);
        CDC dc;
        dc.Attach(hdc);
        ThreadDrawView(&dc, w, h);
        dc.Detach();
        DeleteDC(hdc);
        // Only this thread writes the front, so it is read here unlocked.
        const RECT changed = m_hasFrame ? DifferingRect(back, m_front) : RECT{0, 0, w, h};
        if (changed.right > changed.left) {
          {
            // The finished frame becomes the front; the old front is drawn over next.
            std::lock_guard<std::mutex> lock(m_frameLock);
            std::swap(m_front, back);
            m_hasFrame = true;
            // Several frames may finish before the view takes a notice, so their changed parts add
            // up until TakeChangedRect.
            UnionRect(&m_changed, &m_changed, &changed);
          }
          // One notice at a time: a view that falls behind is not flooded.
          if (notify && !m_posted.exchange(true)) PostMessage(notify, frameMessage, 0, 0);
        }
        shownWidth = w;
        shownHeight = h;
      }
      const std::uint64_t now = GetTickCount64();
      recent.push_back(now);
      while (!recent.empty() && recent.front() + 1000 <= now) recent.pop_front();
      // Passes less than 1000 ms old are counted: with passes at 0, 500 and 1000, the one at 0 has
      // just dropped out and the speed is 2.
      m_speed = static_cast<DWORD>(recent.size());
    }
    // Tested again so that a stop request made during the drawing doesn't wait for the sleep.
    if (m_stop) break;
    Sleep(m_interval);
  }
  UnInitDraw();
}

// ---- CGameFrameView -----------------------------------------------------------------

CGameFrameView::CGameFrameView(bool doubleBuffer, int bitsPerPixel, CThreadDraw* painter)
    : m_nXFace(tableframe::kFaceSize),
      m_nYFace(tableframe::kFaceSize),
      m_nXBorder(8),
      m_nYBorder(8),
      m_nXTimer(tableframe::kTimerSize),
      m_nYTimer(tableframe::kTimerSize),
      m_bDoubleBuffer(doubleBuffer),
      m_nBitsPerPixel(bitsPerPixel),
      m_pThreadDraw(painter) {}

// The painter is stopped but not deleted: it belongs to whoever passed it in and must still exist
// here.
CGameFrameView::~CGameFrameView() {
  if (m_pThreadDraw) m_pThreadDraw->EndThread();
}

const MessageMap* CGameFrameView::GetMessageMap() const {
  static const MessageMap map = MessageMap(CWnd::GetMessageMap()).On(WM_FRAME_DRAWN, &CGameFrameView::OnThreadFrame);
  return &map;
}

int CGameFrameView::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  if (m_pThreadDraw) m_pThreadDraw->BeginThread(this, WM_FRAME_DRAWN);
  return 0;
}

void CGameFrameView::OnDestroy() {
  // Stopped first, because the loop posts to this window's handle.
  if (m_pThreadDraw) m_pThreadDraw->EndThread();
  CWnd::OnDestroy();
}

void CGameFrameView::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (m_pThreadDraw) m_pThreadDraw->SetViewSize(cx, cy);
  // An empty client area keeps the last layout; the painter's loop idles at such a size too.
  if (cx > 0 && cy > 0) LayoutTableView(cx, cy);
  Invalidate(FALSE);
}

LRESULT CGameFrameView::OnThreadFrame(WPARAM, LPARAM) {
  if (!m_pThreadDraw) return 0;
  const RECT changed = m_pThreadDraw->TakeChangedRect();
  if (changed.right > changed.left) InvalidateRect(&changed, FALSE);
  return 0;
}

void CGameFrameView::OnPaint() {
  // Constructed before the early returns, so that the update region is validated even when nothing
  // is drawn.
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  const int w = r.Width();
  const int h = r.Height();
  if (w <= 0 || h <= 0) return;
  if (m_pThreadDraw) {
    // Black stands in until the painter has finished its first frame.
    if (!m_pThreadDraw->PaintFrame(dc.m_hDC, dc.m_ps.rcPaint)) dc.FillSolidRect(&r, RGB(0, 0, 0));
    return;
  }
  if (!m_bDoubleBuffer) {
    DrawTableView(&dc, w, h);
    return;
  }
  CDC buffer;
  buffer.CreateCompatibleDC(&dc);
  // One back buffer for the view's size, kept between paints; only the part
  // being painted is drawn again (the rest of the window shows already).
  if (!m_paintBuffer.GetSafeHandle() || m_paintBufferSize != CSize(w, h)) {
    m_paintBuffer.DeleteObject();
    m_paintBuffer.CreateCompatibleBitmap(&dc, w, h);
    m_paintBufferSize = CSize(w, h);
  }
  CBitmap* old = buffer.SelectObject(&m_paintBuffer);
  const RECT& paint = dc.m_ps.rcPaint;
  // Limits the fill and DrawTableView to the part being painted, though both are given the whole
  // view.
  IntersectClipRect(buffer.m_hDC, paint.left, paint.top, paint.right, paint.bottom);
  buffer.FillSolidRect(0, 0, w, h, RGB(0, 64, 32));
  DrawTableView(&buffer, w, h);
  dc.BitBlt(0, 0, w, h, &buffer, 0, 0, SRCCOPY);
  // Takes the kept bitmap out of the context before that context is destroyed.
  buffer.SelectObject(old);
}

void CGameFrameView::UpdateGameView(const CRect* rect) {
  if (!GetSafeHwnd()) return;
  if (rect)
    InvalidateRect(rect, FALSE);
  else
    Invalidate(FALSE);
}

const tagUserData* CGameFrameView::GetUserInfo(WORD viewChair) const {
  return m_pGameFrameDlg ? m_pGameFrameDlg->GetUserDataByView(viewChair) : nullptr;
}

WORD CGameFrameView::GetUserTimer(WORD viewChair) const {
  // The test for no countdown comes before the chair is mapped to a view seat. With 12 seconds
  // left, the seat that chair maps to gets 12 and the others 0.
  if (!m_pGameFrameDlg || m_pGameFrameDlg->GetTimerChair() == INVALID_CHAIR) return 0;
  if (m_pGameFrameDlg->SwitchViewChairID(m_pGameFrameDlg->GetTimerChair()) != viewChair) return 0;
  return static_cast<WORD>(m_pGameFrameDlg->GetTimerLeft());
}

const std::vector<tagTaskItem>& CGameFrameView::GetTaskList() const {
  // Static, so the returned reference stays valid when there is no frame.
  static const std::vector<tagTaskItem> none;
  return m_pGameFrameDlg ? m_pGameFrameDlg->GetTaskList() : none;
}

void CGameFrameView::DrawUserFace(CDC* dc, const tagUserData* user, int x, int y, bool offline) {
  if (!dc || !user) return;
  if (m_pUserFaceRes) {
    m_pUserFaceRes->DrawFace(dc->m_hDC, x, y, user->wFaceID, offline);
    return;
  }
  tableframe::DrawFacePicture(dc->m_hDC, x, y, m_nXFace < m_nYFace ? m_nXFace : m_nYFace, user->wFaceID, offline);
}

void CGameFrameView::DrawUserReady(CDC* dc, int x, int y) {
  if (dc)
    tableframe::DrawReadyPicture(dc->m_hDC, x - tableframe::kReadyWidth / 2, y - tableframe::kReadyHeight / 2);
}

void CGameFrameView::DrawUserTimer(CDC* dc, int x, int y, WORD seconds, WORD maxSeconds) {
  if (!dc || seconds == 0) return;
  // The limit is itself capped: 150 seconds with a limit of 120 shows 99, and 30 with a limit of
  // 20 shows 20.
  if (maxSeconds > 99) maxSeconds = 99;
  const int size = m_nXTimer < m_nYTimer ? m_nXTimer : m_nYTimer;
  tableframe::DrawTimerPicture(dc->m_hDC, x - size / 2, y - size / 2, size, seconds > maxSeconds ? maxSeconds : seconds);
}

bool CGameFrameView::SetUserFaceRes(IUserFaceRes* faces) {
  if (!faces) return false;
  // The pointer is kept, not owned, so the object must outlive its use by the view. A size that
  // isn't positive leaves the earlier face size in place.
  m_pUserFaceRes = faces;
  SIZE size = faces->GetFaceSize();
  if (size.cx > 0 && size.cy > 0) {
    m_nXFace = size.cx;
    m_nYFace = size.cy;
  }
  return true;
}

void CGameFrameView::DrawViewImage(CDC* dc, CSkinImage& image, BYTE mode) {
  if (!dc || !image.LoadImage() || !GetSafeHwnd()) return;
  CRect r;
  GetClientRect(&r);
  const int iw = image.GetWidth();
  const int ih = image.GetHeight();
  // A zero size would also keep the tiling loops from advancing.
  if (iw <= 0 || ih <= 0) return;
  switch (mode) {
    case DRAW_MODE_SPREAD:
      // Tiles start at the top left and the last may run over the edge: a view 250 wide and an
      // image 100 wide give tiles at 0, 100 and 200.
      for (int y = 0; y < r.Height(); y += ih)
        for (int x = 0; x < r.Width(); x += iw) image.BitBlt(dc->m_hDC, x, y);
      break;
    case DRAW_MODE_CENTENT:
      // An image larger than the view gets negative offsets, so it is cut evenly on both sides.
      image.BitBlt(dc->m_hDC, (r.Width() - iw) / 2, (r.Height() - ih) / 2);
      break;
    case DRAW_MODE_ELONGGATE:
      image.StretchBlt(dc->m_hDC, 0, 0, r.Width(), r.Height());
      break;
    default: break;
  }
}
