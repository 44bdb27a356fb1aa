/*
 * Draws the table in layers on a drawing thread from state that another thread supplies. Publish
 * stores a snapshot in m_shared under m_lock; FrameChanged compares it with the copy last drawn to
 * decide whether a new frame is needed; ThreadDrawView copies it to m_state and then draws without
 * the lock. Layers go from back to front: base, balls, rail, cue and aim line, message, frame
 * rate, star. InitDraw loads the pictures, and one that is null is left out of the frame.
 */
#include "sotterby/app/TablePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "win/surface.h"
#include "win/textcodec.h"

namespace sotterby {

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
// Pixels added to a pocket's position to place the star, indexed by pocket number, x then y.
constexpr int kStarOffset[kPocketCount][2] = {{17, 14}, {26, 19}, {29, 14}, {19, 31}, {25, 25}, {30, 31}};
// The cue picture's row that lies on the line through the cue ball.
constexpr int kCueAxisRow = 6;

int Trunc(double v) { return static_cast<int>(v); }

}  // namespace

CTablePainter::CTablePainter(CWnd* view) : CThreadDraw(view) {}

CTablePainter::~CTablePainter() = default;

void CTablePainter::Publish(const tagPaintState& state) {
  // Held for the assignment alone, so the publishing thread waits at most for one copy or one
  // comparison on the drawing side.
  std::lock_guard<std::mutex> hold(m_lock);
  m_shared = state;
}

bool CTablePainter::InitDraw(CDC* dc) {
  const HINSTANCE module = AfxGetInstanceHandle();
  const struct {
    CSkinImage* image;
    UINT id;
  } pictures[] = {{&m_ImageBackground, kBackground}, {&m_ImageTable, kTable}, {&m_ImageBalls, kBalls},
                  {&m_ImageRailBalls, kRailBalls},   {&m_ImageCue, kCue},     {&m_ImageRail, kRail},
                  {&m_ImageStar, kStar}};
  for (const auto& p : pictures) {
    // A picture loaded by an earlier call is kept, so running InitDraw again does not load it
    // twice.
    if (!p.image->IsNull()) continue;
    p.image->SetLoadInfo(p.id, module);
    p.image->LoadImage();
  }
  return CThreadDraw::InitDraw(dc);
}

void CTablePainter::UnInitDraw() { CThreadDraw::UnInitDraw(); }

void CTablePainter::DrawPicture(CDC* dc, CSkinImage& image, int x, int y, int w, int h, int srcX, int srcY, int srcW,
                                int srcH) {
  if (image.IsNull() || w <= 0 || h <= 0) return;
  // At the source size the picture is drawn directly; any other size goes through TransparentBlt,
  // which scales and leaves out the key colour. The bitmap is selected into a temporary DC and the
  // old one put back before that DC is deleted.
  if (w == srcW && h == srcH) {
    image.AlphaDrawImage(dc, x, y, w, h, srcX, srcY, kKey);
    return;
  }
  HDC memory = ::CreateCompatibleDC(dc->GetSafeHdc());
  HGDIOBJ old = ::SelectObject(memory, static_cast<HBITMAP>(image));
  ::TransparentBlt(dc->GetSafeHdc(), x, y, w, h, memory, srcX, srcY, srcW, srcH, kKey);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
}

bool CTablePainter::FrameChanged() {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    if (!(m_shared == m_state)) return true;
  }
  // From here on the two snapshots are equal, so m_state can be read without the lock. What is
  // left are the things that change with no new snapshot.
  const tagPaintState& s = m_state;
  if (s.cbLuckyPocket < kPocketCount && !m_ImageStar.IsNull()) return true;
  // The shown aim moves a limited distance each frame, so frames must go on until it reaches the
  // opponent's point.
  if (s.cbGameState == kStateOtherTurn && m_ptShownAim != s.ptOpponentAim) return true;
  return GetSpeed() != m_dwShownSpeed;
}

void CTablePainter::DrawBase(CDC* dc, int width, int height, const tagPaintState& s) {
  dc->FillSolidRect(0, 0, width, height, RGB(125, 125, 125));
  if (!m_ImageBackground.IsNull()) {
    const int bw = m_ImageBackground.GetWidth(), bh = m_ImageBackground.GetHeight();
    for (int y = 0; y < height; y += bh)
      for (int x = 0; x < width; x += bw) m_ImageBackground.BitBlt(dc->GetSafeHdc(), x, y, bw, bh, 0, 0);
  }
  const int inset = Trunc(40 * s.dScale);
  if (!m_ImageTable.IsNull()) m_ImageTable.AlphaDrawImage(dc, s.ptOrigin.x - inset, s.ptOrigin.y - inset, kKey);
}

void CTablePainter::ThreadDrawView(CDC* dc, int width, int height) {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_state = m_shared;
  }
  const tagPaintState& s = m_state;
  const CBallTable& table = s.table;
  const double scale = s.dScale;
  const int ox = s.ptOrigin.x, oy = s.ptOrigin.y;
  const int inset = Trunc(40 * scale);
  ++m_nFrames;

  // The grey, the background and the table change only with the size and
  // the origin: drawn once, then copied into each frame.
  gdi::Surface* target = gdi::GetDCSurface(dc->GetSafeHdc());
  const POINT at = gdi::GetDCOrigin(dc->GetSafeHdc());
  // The cached base replaces the whole pixel buffer, so this path needs a DC that starts at the
  // surface's corner and a surface of exactly the view's size. Otherwise the base is drawn afresh
  // through the DC.
  if (target != nullptr && at.x == 0 && at.y == 0 && target->width == width && target->height == height) {
    if (m_Base.width != width || m_Base.height != height || m_ptBaseOrigin != s.ptOrigin || m_dBaseScale != scale) {
      m_Base.Resize(width, height);
      m_ptBaseOrigin = s.ptOrigin;
      m_dBaseScale = scale;
      HDC base = gdi::CreateSurfaceDC(&m_Base, POINT{0, 0}, nullptr);
      CDC baseDc;
      baseDc.Attach(base);
      DrawBase(&baseDc, width, height, s);
      // Detached first, so that baseDc's destructor does not delete the same DC a second time.
      baseDc.Detach();
      ::DeleteDC(base);
    }
    target->pixels = m_Base.pixels;
  } else {
    DrawBase(dc, width, height, s);
  }
  const int pw = m_ImageTable.IsNull() ? kTablePictureWidth : m_ImageTable.GetWidth();
  const int ph = m_ImageTable.IsNull() ? kTablePictureHeight : m_ImageTable.GetHeight();

  // With kTwoRadii at 23.8, scale 1 gives 23 pixels, the size of a cell in the strip, so
  // DrawPicture copies unscaled. Scale 0.5 gives 11 and takes the stretching path.
  const int ballSize = Trunc(kTwoRadii * scale);
  auto ballAt = [&](CSkinImage& strip, int value, int left, int top) {
    DrawPicture(dc, strip, left, top, ballSize, ballSize, value * 23, 0, 23, 23);
  };
  for (int i = 0; i < kTableBalls; ++i) {
    const tagBall& ball = table.m_Balls[i];
    if (!ball.bOnTable) continue;
    ballAt(m_ImageBalls, ball.cbBallValue, Trunc(ox + scale * ball.dPosX - kBallRadius * scale),
           Trunc(oy + scale * ball.dPosY - kBallRadius * scale));
  }

  CFont small;
  small.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  CFont large;
  large.CreateFont(-28, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "黑体");
  dc->SetBkMode(TRANSPARENT);

  if (s.cbGameState == kStatePlacing) {
    ballAt(m_ImageBalls, BALL_CUE, s.ptCursor.x - ballSize / 2, s.ptCursor.y - ballSize / 2);
    if (!s.bPlaceValid) {
      CFont* old = dc->SelectObject(&small);
      dc->SetTextColor(RGB(255, 0, 0));
      dc->TextOut(s.ptCursor.x + 11, s.ptCursor.y + 11, "NO");
      dc->SelectObject(old);
    }
  }

  const int railX = (pw - kRailPictureWidth) / 2 + ox - 30;
  // The picture starts one inset above the origin, so ph - inset + oy is its bottom edge and the
  // rail lies 5 pixels below. With a height of 436 and scale 1 that is oy + 401.
  const int railY = ph - inset + oy + 5;
  if (!m_ImageRail.IsNull()) m_ImageRail.AlphaDrawImage(dc, railX, railY, kKey);
  const tagPottedRail& rail = table.m_PottedRail;
  // Runs from the last entry to the first, so where pictures overlap the earlier entry lies on
  // top. The clamp bounds the count and the remainder keeps the ball index below kTableBalls.
  for (int i = std::clamp(rail.nCount, 0, kTableBalls) - 1; i >= 0; --i) {
    const tagBall& ball = table.m_Balls[rail.cbBall[i] % kTableBalls];
    ballAt(m_ImageRailBalls, ball.cbBallValue, railX + rail.nPos[i] - Trunc(11 * scale) - 25, railY + 7);
  }

  if (s.cbGameState == kStateOwnTurn) {
    m_ptShownAim = s.ptCursor;
  } else if (s.cbGameState == kStateOtherTurn) {
    // Each axis moves one pixel a step until it matches, so the point glides instead of jumping.
    // From (0, 0) toward (120, 30) the frames show (50, 30), (100, 30) and (120, 30).
    for (int step = 0; step < kAimStepsPerFrame; ++step) {
      m_ptShownAim.x += s.ptOpponentAim.x > m_ptShownAim.x ? 1 : s.ptOpponentAim.x < m_ptShownAim.x ? -1 : 0;
      m_ptShownAim.y += s.ptOpponentAim.y > m_ptShownAim.y ? 1 : s.ptOpponentAim.y < m_ptShownAim.y ? -1 : 0;
    }
  }
  if ((s.cbGameState == kStateOwnTurn || s.cbGameState == kStateOtherTurn) && table.m_Balls[0].bOnTable) {
    DrawCue(dc, s);
    const tagBall& cue = table.m_Balls[0];
    const int cx = Trunc(ox + scale * cue.dPosX), cy = Trunc(oy + scale * cue.dPosY);
    if (s.cbGameState == kStateOtherTurn) ballAt(m_ImageBalls, BALL_CUE, m_ptShownAim.x - ballSize / 2, m_ptShownAim.y - ballSize / 2);
    const CPoint aim = m_ptShownAim;
    // The dotted line is drawn only while the aim lies inside the play area; 80 is the 40-pixel
    // border on both sides.
    if (aim.x > ox && aim.x < ox + pw - 80 && aim.y > oy && aim.y < oy + ph - 80) {
      CPen pen(PS_DOT, 1, RGB(255, 255, 0));
      CPen* old = dc->SelectObject(&pen);
      dc->MoveTo(aim.x, aim.y);
      dc->LineTo(cx, cy);
      dc->SelectObject(old);
    }
  }

  if (table.m_nMessagePos != 0 && table.m_szMessage[0] != '\0') {
    CFont* old = dc->SelectObject(&large);
    dc->SetTextColor(RGB(255, 255, 255));
    const std::string text = textcodec::GbkToUtf8(table.m_szMessage);
    CSize size = dc->GetTextExtent(text.c_str(), static_cast<int>(text.size()));
    dc->TextOut(width / 2 - size.cx / 2, table.m_nMessagePos, text.c_str());
    dc->SelectObject(old);
  }

  {
    CFont* old = dc->SelectObject(&small);
    dc->SetTextColor(RGB(255, 255, 255));
    char rate[64];
    // Stored as well as printed, because FrameChanged compares the current rate with the one on
    // screen.
    m_dwShownSpeed = GetSpeed();
    std::snprintf(rate, sizeof(rate), "每秒：%ld 帧", static_cast<long>(m_dwShownSpeed));
    dc->TextOut(50, height - 25, rate);
    dc->SelectObject(old);
  }

  if (s.cbLuckyPocket < kPocketCount && !m_ImageStar.IsNull()) {
    const int p = s.cbLuckyPocket;
    // Taking the inset off the origin gives the table picture's corner, so pocket positions count
    // from there.
    const int x = table.m_nPockets[p][0] - inset + ox + kStarOffset[p][0];
    const int y = table.m_nPockets[p][1] - inset + oy + kStarOffset[p][1];
    // m_nFrames was already raised for this frame, hence the - 1. Frames 1 to 3 show cell 0,
    // frames 4 to 6 cell 1, and frame 7 returns to cell 0.
    const int frame = (m_nFrames - 1) / 3 % 2;
    m_ImageStar.AlphaDrawImage(dc, x, y, 32, 32, frame * 32, 0, kKey);
  }
}

// The cue lies on the far side of the cue ball from the shown aim point, its
// tip 23.8 + 0.952 x swing units from the ball's centre; each pixel of the
// picture is turned onto that line (row 6 on it), magenta left out.
void CTablePainter::DrawCue(CDC* dc, const tagPaintState& s) {
  const double scale = s.dScale;
  const tagBall& cue = s.table.m_Balls[0];
  const double cx = s.ptOrigin.x + scale * cue.dPosX, cy = s.ptOrigin.y + scale * cue.dPosY;
  double dx = cx - m_ptShownAim.x, dy = cy - m_ptShownAim.y;
  const double length = std::hypot(dx, dy);
  // Makes (dx, dy) a unit vector from the aim point through the ball. When both coincide there is
  // no direction and dividing would fail, so a fixed one is used.
  if (length > 0) {
    dx /= length;
    dy /= length;
  } else {
    dx = 0;
    dy = 1;  // straight down
  }
  // A swing of 60 at scale 1 gives 23.8 + 57.12 = 80.92 pixels, so the cue draws back as the swing
  // grows.
  const double tip = (kTwoRadii + 0.952 * s.dPowerSwing) * scale;
  const int cueLength = m_ImageCue.IsNull() ? 275 : m_ImageCue.GetWidth();
  // Both ends are set before the early return below, so CueTip and CueButt are current even when
  // no cue pixels can be written.
  m_ptCueTip = CPoint(Trunc(cx + dx * tip), Trunc(cy + dy * tip));
  m_ptCueButt = CPoint(Trunc(cx + dx * (tip + cueLength)), Trunc(cy + dy * (tip + cueLength)));
  gdi::Surface* target = gdi::GetDCSurface(dc->GetSafeHdc());
  const gdi::Surface* picture = m_ImageCue.IsNull() ? nullptr : gdi::GetBitmapSurface(m_ImageCue);
  if (target == nullptr || picture == nullptr) return;
  const POINT origin = gdi::GetDCOrigin(dc->GetSafeHdc());
  const std::uint32_t key = gdi::PixelFromColorref(kKey) & 0x00FFFFFFu;
  // Each target pixel near the cue takes the picture pixel it falls on.
  const double nx = -dy, ny = dx;  // across the cue
  const int rows = picture->height;
  // The picture's corners as distance along the cue from the tip and distance across from the axis
  // row. Turned into view pixels, they give the box that the loops must scan.
  const double corners[4][2] = {{0, -kCueAxisRow}, {double(cueLength), -kCueAxisRow},
                                {0, double(rows - kCueAxisRow)}, {double(cueLength), double(rows - kCueAxisRow)}};
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (const auto& c : corners) {
    const double px = cx + dx * (tip + c[0]) + nx * c[1], py = cy + dy * (tip + c[0]) + ny * c[1];
    minX = std::min(minX, px), maxX = std::max(maxX, px), minY = std::min(minY, py), maxY = std::max(maxY, py);
  }
  // x and y are view pixels, and adding origin gives surface pixels. Clamping to the surface here
  // is what keeps the row writes below in bounds.
  const int x0 = std::max(Trunc(std::floor(minX)), -origin.x), x1 = std::min(Trunc(std::ceil(maxX)), target->width - origin.x - 1);
  const int y0 = std::max(Trunc(std::floor(minY)), -origin.y), y1 = std::min(Trunc(std::ceil(maxY)), target->height - origin.y - 1);
  for (int y = y0; y <= y1; ++y) {
    std::uint32_t* row = target->Row(y + origin.y);
    for (int x = x0; x <= x1; ++x) {
      // Measured from the pixel's centre, then projected on the cue's two axes to find the picture
      // column and row. Going from target to picture leaves no holes in the turned cue.
      const double rx = x + 0.5 - cx, ry = y + 0.5 - cy;
      const double along = rx * dx + ry * dy - tip;
      const double across = rx * nx + ry * ny + kCueAxisRow;
      // Floor, not plain truncation: -0.4 must become -1 and be rejected, whereas truncation would
      // make it 0 and add a stray edge.
      const int u = Trunc(std::floor(along)), v = Trunc(std::floor(across));
      if (u < 0 || u >= cueLength || v < 0 || v >= rows) continue;
      const std::uint32_t p = picture->At(u, v);
      // The key is compared on the colour bits alone, as both sides have the top byte masked off;
      // pixels that pass are written fully opaque.
      if ((p & 0x00FFFFFFu) == key) continue;
      row[x + origin.x] = p | 0xFF000000u;
    }
  }
}

}  // namespace sotterby
