// The board window's drawing: the device and its pictures, the composed
// scene with its black-keyed tile copies, the countdown bar, partial
// repaints, the grey board after the game, link animations, the overlay,
// and a lost device rebuilt.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "lindrel/controls/Browser.h"
#include "lindrel/controls/D3DWnd.h"
#include "platform/frame/GlobalFrame.h"
#include "win/winbase.h"
#include "win/winuser.h"

namespace lindrel {

namespace {

constexpr const char* kPictureFailed = "图片加载失败!";
constexpr const char* kDeviceFailed =
    "亲爱的用户：\r\n运行Lindrel的时候，创建DirectX9驱动失败!\r\n您的电脑可能没有安装DirectX9.0c,"
    "必须安装之后才能运行游戏！\r\n是否立即安装？";

// How a format keeps its pixels: bytes, the bits that carry colour (a pixel
// with none of them set is black, left out of a keyed copy), and for the
// formats that grey, the width of each colour channel.
struct Layout {
  // Zero bytes marks a format LayoutOf does not know; CopyKeyed tests for it before it touches a
  // pixel.
  int bytes = 0;
  std::uint32_t colourBits = 0;
  // Blue has no shift because it sits in the lowest bits in the formats that grey. Channel widths
  // left at 0 must not reach Widen or Narrow, whose divisor (1 << bits) - 1 or result would then
  // be zero.
  int redShift = 0, redBits = 0, greenShift = 0, greenBits = 0, blueBits = 0;
};

// Alpha and unused bits are kept out of colourBits, so opaque black 0xFF000000 still counts as
// black. The 4-bit and 3-3-2 formats and the 24-bit one carry no channel widths: they can be
// copied with a key but not greyed, and Greys has to leave them out.
Layout LayoutOf(D3DFORMAT f) {
  switch (f) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: return {4, 0x00FFFFFFu, 16, 8, 8, 8, 8};
    case D3DFMT_A2R10G10B10: return {4, 0x3FFFFFFFu, 20, 10, 10, 10, 10};
    case D3DFMT_R5G6B5: return {2, 0xFFFFu, 11, 5, 5, 6, 5};
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: return {2, 0x7FFFu, 10, 5, 5, 5, 5};
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4: return {2, 0x0FFFu};
    case D3DFMT_A8R3G3B2: return {2, 0x00FFu};
    case D3DFMT_R8G8B8: return {3, 0xFFFFFFu};
    default: return {};
  }
}

// Puts the pixel together lowest byte first, one byte at a time, so a 3-byte pixel at the end of a
// row is read without touching the byte after it.
std::uint32_t ReadPixel(const std::uint8_t* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
  return v;
}

void WritePixel(std::uint8_t* p, int bytes, std::uint32_t v) {
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A channel of `bits` to 8 bits and back.
std::uint32_t Widen(std::uint32_t v, int bits) {
  // Wide channels drop their low bits (10 bits: 1023 >> 2 = 255). Narrow ones are scaled with
  // rounding so that full stays full: at 5 bits, 31 gives 255 and 16 gives (16 x 255 + 15) / 31 =
  // 132.
  return bits >= 8 ? v >> (bits - 8) : (v * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1);
}
std::uint32_t Narrow(std::uint32_t v, int bits) {
  // The way back from Widen. For 10 bits the top bits are repeated at the bottom, so 255 becomes
  // 1020 | 3 = 1023 and not 1020; for 8 bits the value is unchanged. At 5 bits, 132 returns to
  // (132 x 31 + 127) / 255 = 16.
  return bits >= 8 ? (v << (bits - 8)) | (v >> (16 - bits)) : (v * ((1u << bits) - 1) + 127) / 255;
}

// Must name only formats for which LayoutOf gives all three channel widths; GreyBoardArea relies
// on it before it calls Widen and Narrow.
bool Greys(D3DFORMAT f) {
  return f == D3DFMT_R5G6B5 || f == D3DFMT_X1R5G5B5 || f == D3DFMT_A1R5G5B5 || f == D3DFMT_A8R8G8B8 ||
         f == D3DFMT_X8R8G8B8 || f == D3DFMT_A2R10G10B10;
}

// Takes the pointer by reference so that the member itself becomes null; a second release does
// nothing, and the null checks in the drawing methods see that the surface is gone.
void Release(IDirect3DSurface9*& s) {
  if (s) s->Release();
  s = nullptr;
}

}  // namespace

// ---- device and pictures ------------------------------------------------------------------

bool CD3DWnd::CreateDevice(bool restoring) {
  // Makes the Direct3D object, then the device, then the fixed camera. On failure both pointers
  // end up null, which is the state that RunFrame, Copy and LoadResources test for. It does not
  // release an earlier device, so ReleaseResources has to run first when one exists.
  m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
  if (!m_pD3D || FAILED(m_pD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &m_displayMode))) {
    if (m_pD3D) m_pD3D->Release();
    m_pD3D = nullptr;
    MessageBox("获得显示适配器模式失败!", nullptr, MB_OK | MB_ICONERROR);
    return false;
  }
  m_params = D3DPRESENT_PARAMETERS{};
  m_params.Windowed = TRUE;
  m_params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  // The back buffer takes the desktop's format, the same one MakeSurface uses, so the finished
  // picture reaches it without a format conversion. The keyed and grey loops also read their pixel
  // layout from m_displayMode.
  m_params.BackBufferFormat = m_displayMode.Format;
  m_params.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  m_params.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
  m_params.EnableAutoDepthStencil = FALSE;
  m_params.hDeviceWindow = GetSafeHwnd();
  // Tries the hardware device first and the reference rasterizer second; the second call runs only
  // when the first fails, and the user is asked only when both do.
  if (FAILED(m_pD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, GetSafeHwnd(),
                                  D3DCREATE_SOFTWARE_VERTEXPROCESSING, &m_params, &m_pDevice)) &&
      FAILED(m_pD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_REF, GetSafeHwnd(),
                                  D3DCREATE_SOFTWARE_VERTEXPROCESSING, &m_params, &m_pDevice))) {
    m_pDevice = nullptr;
    m_pD3D->Release();
    m_pD3D = nullptr;
    if (MessageBox(kDeviceFailed, nullptr, MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
      OpenBrowser(restoring ? m_strDownloadOnRestore : m_strDownloadOnCreate);
    return false;
  }
  D3DXMATRIX view, projection;
  // The eye stands 25 units in front of the z = 0 plane with a 45 degree field of view, so about
  // 10.4 units show above and below the centre.
  const D3DXVECTOR3 eye(0, 0, -25), at(0, 0, 0), up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&projection, 3.14159265f / 4, 1.0f, 1.0f, 100.0f);
  m_pDevice->SetTransform(D3DTS_VIEW, &view);
  m_pDevice->SetTransform(D3DTS_PROJECTION, &projection);
  // Vertices carry their own diffuse colour and no normal (see SetFVF in LoadResources), so the
  // device's lighting has to stay off for that colour to be used.
  m_pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
  return true;
}

// Surfaces live in the default pool because StretchRect needs that, and plain offscreen ones can
// also be locked, as CopyKeyed and GreyBoardArea do. Default-pool surfaces do not survive a lost
// device, so RecoverDevice makes them again. The caller owns the result; null means failure.
IDirect3DSurface9* CD3DWnd::MakeSurface(int width, int height) {
  IDirect3DSurface9* s = nullptr;
  if (FAILED(m_pDevice->CreateOffscreenPlainSurface(static_cast<UINT>(width), static_cast<UINT>(height),
                                                    m_displayMode.Format, D3DPOOL_DEFAULT, &s, nullptr)))
    return nullptr;
  return s;
}

IDirect3DSurface9* CD3DWnd::LoadSurface(int id, int width, int height) {
  IDirect3DSurface9* s = MakeSurface(width, height);
  // No filter means the picture is not scaled: width and height have to match the resource, since
  // the callers' source rectangles count its pixels.
  if (s && SUCCEEDED(D3DXLoadSurfaceFromResource(s, nullptr, nullptr, nullptr, MAKEINTRESOURCE(id), nullptr,
                                                 D3DX_FILTER_NONE, 0, nullptr)))
    return s;
  if (s) s->Release();
  MessageBox(kPictureFailed, nullptr, MB_OK);
  return nullptr;
}

// Runs after CreateDevice and fills the members that ReleaseResources empties. A surface that
// fails to load stays null and its copies are skipped, while a missing bolt or star ends the
// method early, before the sprites, the blend states and the burst are set up.
void CD3DWnd::LoadResources() {
  if (!m_pDevice) return;
  D3DXCreateFont(m_pDevice, 14, 0, FW_NORMAL, 1, FALSE, DEFAULT_CHARSET, 0, 0, 0, "宋体", &m_pFont14);
  D3DXCreateFont(m_pDevice, 18, 0, FW_BOLD, 1, FALSE, DEFAULT_CHARSET, 0, 0, 0, "宋体", &m_pFont18);
  // m_pScene holds what lies under the tiles: background, small frames and bar. m_pWork is that
  // plus the tiles, and is what each frame shows. Repaints erase a tile by copying its area from
  // m_pScene to m_pWork, so tiles must not be drawn into m_pScene.
  m_pWork = MakeSurface(kWidth, kHeight);
  m_pScene = MakeSurface(kWidth, kHeight);
  m_pBases = LoadSurface(board_art::kBases, 100, 53);
  m_pFaces1 = LoadSurface(board_art::kFaces1, 1176, 47);
  m_pFaces2 = LoadSurface(board_art::kFaces2, 1176, 47);
  m_pSmallFaces = LoadSurface(board_art::kSmallFaces, 250, 11);
  m_pBarBack = LoadSurface(board_art::kBarBack, 415, 21);
  m_pBarFill = LoadSurface(board_art::kBarFill, 415, 21);
  LoadSceneBackground();
  auto texture = [&](int id, IDirect3DTexture9** out) {
    // The colour key 0xFF000000 turns opaque black into transparent pixels on loading, so these
    // textures need no keyed copy of their own. They are in the managed pool.
    return SUCCEEDED(D3DXCreateTextureFromResourceEx(m_pDevice, nullptr, MAKEINTRESOURCE(id), D3DX_DEFAULT,
                                                     D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                     D3DX_DEFAULT, 0xFF000000u, nullptr, nullptr, out));
  };
  for (int i = 0; i < board_art::kBoltCount; ++i)
    if (!texture(board_art::kBoltFirst + i, &m_pBolts[i])) {
      MessageBox(kPictureFailed, nullptr, MB_OK);
      return;
    }
  bool starsLoaded = true;
  // The call stands left of && so that every star is tried even after one has failed; the message
  // then comes once for all of them.
  for (int i = 0; i < board_art::kStarCount; ++i)
    starsLoaded = texture(board_art::kStarFirst + i, &m_pStars[i]) && starsLoaded;
  if (!starsLoaded) {
    MessageBox(kPictureFailed, nullptr, MB_OK);
    return;
  }
  struct Named {
    CSpriteAnim* sprite;
    const char* name;
    int id, width, height, columns;
  };
  // Width and height are those of one frame. Only the rank picture has several, four side by side,
  // which DrawOverlay picks with rank - 1.
  const Named named[] = {{&m_sprReady, "ready", board_art::kReady, 176, 50, 1},
                         {&m_sprSelect, "选择框", board_art::kSelect, 43, 47, 1},
                         {&m_sprRank, "名次", board_art::kRank, 57, 65, 4},
                         {&m_sprScoreBox, "分数框", board_art::kScoreBox, 159, 56, 1},
                         {&m_sprWon, "赢", board_art::kWon, 165, 58, 1},
                         {&m_sprLost, "输", board_art::kLost, 204, 58, 1}};
  for (const Named& n : named) {
    IDirect3DTexture9* t = nullptr;
    n.sprite->Init();
    n.sprite->SetName(n.name);
    n.sprite->SetFrameSize(n.width, n.height);
    n.sprite->SetFrames(n.columns, n.columns);
    n.sprite->SetStill(true);
    if (texture(n.id, &t)) {
      n.sprite->SetTexture(t);
      // Gives up the local reference, so the sprite has to hold one of its own from SetTexture on.
      t->Release();
    }
  }
  // Source-alpha blending lets the sprites fade by the alpha given to Draw. These states belong to
  // the device, so they have to be set again for each new one.
  m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  m_pDevice->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  UpdateRemainingText();
  m_burst.Create(m_pDevice, MAKEINTRESOURCE(board_art::kParticle));
}

// Lets go of everything that hangs on the device before the device, and of the device before the
// Direct3D object that made it. The surface, texture, font and device pointers are nulled, so
// CreateDevice and LoadResources can follow directly. Running link animations and floating texts
// are lost.
void CD3DWnd::ReleaseResources() {
  m_links.clear();
  m_texts.clear();
  m_burst.Destroy();
  for (CSpriteAnim* s : {&m_sprReady, &m_sprSelect, &m_sprRank, &m_sprScoreBox, &m_sprWon, &m_sprLost})
    s->ReleaseTexture();
  for (auto& t : m_pBolts) {
    if (t) t->Release();
    t = nullptr;
  }
  for (auto& t : m_pStars) {
    if (t) t->Release();
    t = nullptr;
  }
  for (IDirect3DSurface9** s :
       {&m_pWork, &m_pScene, &m_pGrey, &m_pBases, &m_pFaces1, &m_pFaces2, &m_pSmallFaces, &m_pBarBack, &m_pBarFill})
    Release(*s);
  // The grey copy went with its surface; without this the flag would outlive the picture it
  // vouches for.
  m_bGreyCached = false;
  if (m_pFont14) m_pFont14->Release();
  if (m_pFont18) m_pFont18->Release();
  m_pFont14 = m_pFont18 = nullptr;
  if (m_pDevice) m_pDevice->Release();
  if (m_pD3D) m_pD3D->Release();
  m_pDevice = nullptr;
  m_pD3D = nullptr;
}

// The background's rows 28 to 767 and the small boards' three frames, into
// the scene once per device: later scenes change only the bar, which DrawBar
// draws whole.
void CD3DWnd::LoadSceneBackground() {
  if (!m_pScene) return;
  // Both rectangles are 740 rows high (768 - 28 = kSceneHeight), so the rows move up by 28 without
  // scaling.
  const RECT from{0, 28, kWidth, 768}, to{0, 0, kWidth, kSceneHeight};
  if (FAILED(D3DXLoadSurfaceFromResource(m_pScene, nullptr, &to, nullptr, MAKEINTRESOURCE(board_art::kBackground),
                                         &from, D3DX_FILTER_NONE, 0, nullptr)))
    MessageBox(kPictureFailed, nullptr, MB_OK);
  if (IDirect3DSurface9* frame = LoadSurface(board_art::kSmallFrame, 206, 180)) {
    // The frames stand at x = 150, 362 and 574, the last ending at 780. The small-tile methods use
    // the same 212-pixel step and must change with it.
    for (int k = 0; k < 3; ++k) Copy(frame, RECT{0, 0, 206, 180}, m_pScene, 150 + 212 * k, 10);
    frame->Release();
  }
}

// ---- copies -------------------------------------------------------------------------------

void CD3DWnd::Copy(IDirect3DSurface9* source, const RECT& from, IDirect3DSurface9* dest, int x, int y) {
  if (!m_pDevice || !source || !dest) return;
  const RECT to{x, y, x + (from.right - from.left), y + (from.bottom - from.top)};
  m_pDevice->StretchRect(source, &from, dest, &to, D3DTEXF_NONE);
}

// The source's non-black pixels over the destination's area.
bool CD3DWnd::CopyKeyed(IDirect3DSurface9* source, const RECT& from, IDirect3DSurface9* dest, int x, int y) {
  if (!m_pDevice || !source || !dest) return false;
  const Layout layout = LayoutOf(m_displayMode.Format);
  if (layout.bytes == 0) {
    char text[32];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(m_displayMode.Format));
    MessageBox(text, nullptr, MB_OK);
    return false;
  }
  const int w = from.right - from.left, h = from.bottom - from.top;
  const RECT area{x, y, x + w, y + h};
  D3DLOCKED_RECT t{}, s{};
  // Locking with a rectangle makes pBits point at that rectangle's corner, so rows count from 0
  // below. Rows are stepped by each surface's own Pitch, which can be larger than width x bytes.
  if (FAILED(dest->LockRect(&t, &area, 0))) return false;
  const bool done = SUCCEEDED(source->LockRect(&s, &from, D3DLOCK_READONLY));
  if (done) {
    for (int row = 0; row < h; ++row) {
      const auto* sp = static_cast<const std::uint8_t*>(s.pBits) + static_cast<std::ptrdiff_t>(row) * s.Pitch;
      auto* tp = static_cast<std::uint8_t*>(t.pBits) + static_cast<std::ptrdiff_t>(row) * t.Pitch;
      for (int col = 0; col < w; ++col, sp += layout.bytes, tp += layout.bytes)
        if (ReadPixel(sp, layout.bytes) & layout.colourBits)
          std::memcpy(tp, sp, static_cast<std::size_t>(layout.bytes));
    }
    source->UnlockRect();
  }
  // Reached also when the source could not be locked: the destination is locked by then and has to
  // be released on both paths.
  dest->UnlockRect();
  return done;
}

// ---- the scene ----------------------------------------------------------------------------

void CD3DWnd::ComposeScene() {
  if (!m_pDevice || !m_pScene || !m_pWork) return;
  DrawBar();
  Copy(m_pScene, RECT{0, 0, kWidth, kSceneHeight}, m_pWork, 0, 0);
  DrawTiles();
}

void CD3DWnd::DrawBar() {
  if (!m_pScene || !m_pWork) return;
  // The back goes down before the fill, so a fill shorter than the last one does not leave the old
  // end standing.
  Copy(m_pBarBack, RECT{0, 0, 412, 21}, m_pScene, 14, 680);
  Copy(m_pBarFill, RECT{0, 0, GetBarFillWidth(), 21}, m_pScene, 14, 680);
  // Passes the bar on to the work picture as well, so a countdown step can show without composing
  // the whole scene.
  Copy(m_pScene, RECT{14, 680, 429, 701}, m_pWork, 14, 680);
}

void CD3DWnd::DrawLocalTile(int column, int row, IDirect3DSurface9* target, int dx, int dy) {
  const std::uint8_t code = m_cbBoard[kLocalSeat][row * kBoardColumns + column];
  // Codes no sheet holds draw nothing.
  const bool first = code <= 27, second = code >= 50 && code <= 77;
  if (!first && !second) return;
  // Picks the right half of the base picture for codes 12 to 27 and 52 to 77, the left half for 0
  // to 11, 50 and 51.
  const bool raised = (code > 11 && code < 50) || code > 51;
  const int x = kCellWidth * column + dx, y = kBoardTop + kCellHeight * row + dy;
  // The base's shadow reaches 7 pixels left of the cell: cut at the picture's edge.
  const int cut = std::max(0, 7 - x), baseLeft = raised ? 50 : 0;
  // In column 0 with dx = 0, x is 0 and cut is 7: the base loses its first 7 columns and starts at
  // 0. In column 1, x is 42, cut is 0 and the base starts at 35. The base is 53 high against a
  // cell of 47, so it also reaches 6 rows below.
  CopyKeyed(m_pBases, RECT{baseLeft + cut, 0, baseLeft + 49, 53}, target, x - 7 + cut, y);
  // Each sheet holds 28 faces of 42 pixels (1176 / 42), the second starting at code 50: code 53 is
  // its face 3, at x = 126. The face goes over the base, unkeyed.
  const int face = first ? code : code - 50;
  Copy(first ? m_pFaces1 : m_pFaces2, RECT{42 * face, 0, 42 * face + 42, 47}, target, x, y);
}

void CD3DWnd::DrawSmallTile(int viewSeat, int column, int row) {
  // Seats 0 and 1 use frames 0 and 1, and seat 3 uses frame 2, as the local seat has no small
  // frame. Seat 2 would land in seat 3's frame, so callers must not pass it.
  const int frame = viewSeat < kLocalSeat ? viewSeat : 2;
  const std::uint8_t code = m_cbBoard[viewSeat][row * kBoardColumns + column];
  // The sheet holds 25 faces (250 / 10); higher codes leave the area as it is, so the caller has
  // to clear it first. For seat 3, column 4, row 2, the tile lands at x = 156 + 424 + 40 = 620, y
  // = 20 + 22 = 42.
  if (code > 24) return;
  Copy(m_pSmallFaces, RECT{10 * code, 0, 10 * code + 10, 11}, m_pWork, 156 + 212 * frame + 10 * column, 20 + 11 * row);
}

void CD3DWnd::DrawTiles() {
  if (!m_pWork) return;
  // Right to left, top to bottom: each shadow lies under its left and lower neighbours.
  for (int column = kBoardColumns - 1; column >= 0; --column)
    for (int row = 0; row < kBoardRows; ++row) DrawLocalTile(column, row, m_pWork, 0, 0);
  for (int seat : {0, 1, 3})
    for (int row = 0; row < kBoardRows; ++row)
      for (int column = 0; column < kBoardColumns; ++column) DrawSmallTile(seat, column, row);
}

void CD3DWnd::RepaintLocalBlock(CellPoint cell) {
  if (!m_pWork || !m_pScene || !IsOnBoard(cell)) return;
  // The 3 x 3 block around the cell, rebuilt from the scene, then the tiles still there.
  const int c0 = std::max(cell.x - 1, 0), c1 = std::min(cell.x + 1, kBoardColumns - 1);
  const int r0 = std::max(cell.y - 1, 0), r1 = std::min(cell.y + 1, kBoardRows - 1);
  // The block is widened by the 7 pixels a base reaches left and, below, by the 6 it reaches down.
  // For cell (5, 3) columns 4 to 6 and rows 2 to 4 give left 161, top 284, right 294 and bottom
  // 431.
  const int left = std::max(kCellWidth * c0 - 7, 0), top = kBoardTop + kCellHeight * r0;
  // For a cell in column 17 the copy stops at 756, that column's own right edge (42 x 18);
  // otherwise it is held to the picture's width.
  const int right = std::min(kCellWidth * (c1 + 1), cell.x == 17 ? 756 : kWidth);
  const int bottom = std::min(kBoardTop + kCellHeight * (r1 + 1) + 6, kSceneHeight);
  Copy(m_pScene, RECT{left, top, right, bottom}, m_pWork, left, top);
  // Keeps the column and row order of DrawTiles, or the shadows would fall on top of neighbouring
  // faces.
  for (int column = c1; column >= c0; --column)
    for (int row = r0; row <= r1; ++row) DrawLocalTile(column, row, m_pWork, 0, 0);
}

// The small-board counterpart of RepaintLocalBlock. Small tiles have no shadow, so the block is
// exactly its cells and the drawing order does not matter. The cell is not checked here: it has to
// be on the board.
void CD3DWnd::RepaintSmallBlock(int viewSeat, CellPoint cell) {
  if (!m_pWork || !m_pScene) return;
  const int frame = viewSeat < kLocalSeat ? viewSeat : 2;
  const int c0 = std::max(cell.x - 1, 0), c1 = std::min(cell.x + 1, kBoardColumns - 1);
  const int r0 = std::max(cell.y - 1, 0), r1 = std::min(cell.y + 1, kBoardRows - 1);
  const int x0 = 156 + 212 * frame;
  Copy(m_pScene, RECT{x0 + 10 * c0, 20 + 11 * r0, x0 + 10 * (c1 + 1), 20 + 11 * (r1 + 1)}, m_pWork, x0 + 10 * c0,
       20 + 11 * r0);
  for (int row = r0; row <= r1; ++row)
    for (int column = c0; column <= c1; ++column) DrawSmallTile(viewSeat, column, row);
}

void CD3DWnd::RepaintSmallBoard(int viewSeat) {
  if (!m_pWork || !m_pScene || viewSeat == kLocalSeat) return;
  const int frame = viewSeat < kLocalSeat ? viewSeat : 2;
  // Restores the full 206 x 180 frame from the scene; for a seat without a user that empty frame
  // is the result.
  Copy(m_pScene, RECT{150 + 212 * frame, 10, 356 + 212 * frame, 190}, m_pWork, 150 + 212 * frame, 10);
  if (m_users[viewSeat].present)
    for (int row = 0; row < kBoardRows; ++row)
      for (int column = 0; column < kBoardColumns; ++column) DrawSmallTile(viewSeat, column, row);
}

// Each pixel of the board area becomes ((R + 2G) x 3 + B) / 10, once; the
// result is cached and copied back on later frames.
void CD3DWnd::GreyBoardArea() {
  const RECT area{5, 200, 782, 703};
  const int w = area.right - area.left, h = area.bottom - area.top;
  // While the flag is set, the stored picture is laid over the area on each grey frame, so tile
  // changes made there in m_pWork do not show until the flag is cleared.
  if (m_bGreyCached && m_pGrey) {
    Copy(m_pGrey, RECT{0, 0, w, h}, m_pWork, area.left, area.top);
    return;
  }
  const D3DFORMAT format = m_displayMode.Format;
  // In a format without channel widths the board simply keeps its colours.
  if (!Greys(format)) return;
  const Layout layout = LayoutOf(format);
  D3DLOCKED_RECT lr{};
  if (FAILED(m_pWork->LockRect(&lr, &area, 0))) return;
  const std::uint32_t rMax = (1u << layout.redBits) - 1, gMax = (1u << layout.greenBits) - 1,
                      bMax = (1u << layout.blueBits) - 1;
  const bool eightBits = format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8;
  for (int y = 0; y < h; ++y) {
    auto* p = static_cast<std::uint8_t*>(lr.pBits) + static_cast<std::ptrdiff_t>(y) * lr.Pitch;
    if (eightBits) {
      // Channels of 8 bits need no widening: the same sum on whole pixels.
      for (int x = 0; x < w; ++x, p += 4) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        // R 100, G 200, B 50 gives ((100 + 400) x 3 + 50) / 10 = 155. The weights add up to 10, so
        // white stays 255 and the sum cannot overflow a channel; multiplying by 0x010101 then puts
        // the grey in all three.
        const std::uint32_t grey = ((((v >> 16) & 0xFF) + 2 * ((v >> 8) & 0xFF)) * 3 + (v & 0xFF)) / 10;
        v = (v & 0xFF000000u) | grey * 0x010101u;
        std::memcpy(p, &v, 4);
      }
      continue;
    }
    for (int x = 0; x < w; ++x, p += layout.bytes) {
      const std::uint32_t v = ReadPixel(p, layout.bytes);
      const std::uint32_t r = Widen((v >> layout.redShift) & rMax, layout.redBits),
                          g = Widen((v >> layout.greenShift) & gMax, layout.greenBits),
                          b = Widen(v & bMax, layout.blueBits);
      const std::uint32_t grey = ((r + 2 * g) * 3 + b) / 10;
      // Bits outside the colour channels, such as alpha, pass through unchanged. In R5G6B5 pure
      // red widens to 255, greys to 76 and narrows to 9, 19 and 9.
      const std::uint32_t keep = v & ~layout.colourBits;
      WritePixel(p, layout.bytes,
                 keep | Narrow(grey, layout.redBits) << layout.redShift |
                     Narrow(grey, layout.greenBits) << layout.greenShift | Narrow(grey, layout.blueBits));
    }
  }
  // The surface must be unlocked before it can be the source of the copy into m_pGrey.
  m_pWork->UnlockRect();
  if (!m_pGrey) m_pGrey = MakeSurface(782, 513);
  if (m_pGrey) {
    Copy(m_pWork, area, m_pGrey, 0, 0);
    m_bGreyCached = true;
  }
}

// ---- the frame ----------------------------------------------------------------------------

void CD3DWnd::DrawText(ID3DXFont* font, const std::string& text, int x, int y, D3DCOLOR colour) {
  if (!font) return;
  // Starts as an empty rectangle: the DT_CALCRECT call only measures and grows it to the text, and
  // the second call draws inside it. Without the first, the text would be clipped away.
  RECT rc{x, y, x, y};
  font->DrawText(nullptr, text.c_str(), -1, &rc, DT_CALCRECT, colour);
  font->DrawText(nullptr, text.c_str(), -1, &rc, DT_LEFT, colour);
}

void CD3DWnd::DrawLinkAnimations() {
  for (auto it = m_links.begin(); it != m_links.end();) {
    LinkAnimation& a = *it;
    // The link sprite sets the life of the whole animation; when it stops, the path goes too.
    // erase returns the next element, so the loop has no increment of its own.
    if (!a.link->IsPlaying()) {
      it = m_links.erase(it);
      continue;
    }
    // The bolts fade with the line sprite's frame: 1.0 at frame 0, 0.7 at frame 3, 0 at frame 10.
    const float boltAlpha = static_cast<float>(10 - a.line->GetFrame()) / 10.0f;
    const int starFrame = std::clamp(a.link->GetFrame(), 0, board_art::kStarCount - 1);
    for (std::size_t i = 0; i < a.cells.size(); ++i) {
      const CellPoint c = a.cells[i];
      const float x = static_cast<float>(kCellWidth * c.x), y = static_cast<float>(kBoardTop + kCellHeight * c.y);
      // cells and segments run in parallel, one segment per cell, and must have the same length.
      const Segment s = a.segments[i];
      if (s == Segment::End) {
        a.link->SetTexture(m_pStars[starFrame]);
        a.link->SetPosition(x - 12, y - 6);
        a.link->Draw(m_pDevice, 0.8f);
        continue;
      }
      auto bolt = [&](bool horizontal, float bx, float by, int w, int h) {
        // Textures 0 to 4 are horizontal and 5 to 9 vertical, picked anew for each bolt on each
        // frame, which makes the line flicker. One sprite serves the whole path, so texture, size
        // and position are set before each draw. Each pick also advances m_random for its other
        // users.
        a.line->SetTexture(m_pBolts[(horizontal ? 0 : 5) + static_cast<int>(m_random() % 5)]);
        a.line->SetFrameSize(w, h);
        a.line->SetPosition(bx, by);
        a.line->Draw(m_pDevice, boltAlpha);
      };
      if (s == Segment::Horizontal || s == Segment::Vertical) {
        for (int k = 0; k < 3; ++k) bolt(s == Segment::Horizontal, x, y, kCellWidth, kCellHeight);
        continue;
      }
      const bool left = s == Segment::LeftDown || s == Segment::LeftUp,
                 up = s == Segment::LeftUp || s == Segment::RightUp;
      // A corner is two half bolts meeting in the middle of the cell: one from the left edge or
      // from x + 21, the other from the top or from y + 21 down to the cell's bottom.
      bolt(true, left ? x : x + 21, y, 22, kCellHeight);
      bolt(false, x, up ? y : y + 21, kCellWidth, 26);
    }
    ++it;
  }
}

void CD3DWnd::DrawOverlay() {
  const D3DCOLOR yellow = D3DCOLOR_XRGB(255, 255, 0);
  const bool over = m_bGameOver;
  for (int seat = 0; seat < kViewSeats; ++seat) {
    if (!m_users[seat].present) continue;
    // The local seat's anchor; other seats replace it below. The ready sign hangs on it at (-30,
    // -100), so it comes to (290, 410) here and to (156, 60) for seat 0.
    int ax = 320, ay = 510;
    const std::uint8_t rank = m_cbRank[seat];
    const bool rankShown = over && rank >= 1 && rank <= 4;
    if (seat != kLocalSeat) {
      const int k = seat < kLocalSeat ? seat : 2;
      ax = 186 + 212 * k;
      ay = 160;
      DrawText(m_pFont14, m_users[seat].name, ax, ay, yellow);
      if (rankShown) {
        m_sprRank.SetFrame(rank - 1);
        m_sprRank.SetPosition(static_cast<float>(216 + 212 * k), 50);
        m_sprRank.Draw(m_pDevice, 0.7f);
      }
    } else if (over) {
      // Any rank but 1, including one outside 1 to 4, shows the lost picture; the rank picture
      // itself appears only for 1 to 4.
      CSpriteAnim& result = rank == 1 ? m_sprWon : m_sprLost;
      result.SetPosition(rank == 1 ? 307.0f : 290.0f, 420);
      result.Draw(m_pDevice, 0.6f);
      m_sprScoreBox.SetPosition(310, 490);
      m_sprScoreBox.Draw(m_pDevice, 0.6f);
      if (rankShown) {
        m_sprRank.SetFrame(rank - 1);
        m_sprRank.SetPosition(430, 485);
        m_sprRank.Draw(m_pDevice, 0.7f);
      }
      char text[64];
      // Only a positive score needs the plus sign written out; a negative one brings its own sign
      // and zero has none.
      std::snprintf(text, sizeof text, m_lScore[seat] > 0 ? "本局积分：+%d" : "本局积分：%d", m_lScore[seat]);
      DrawText(m_pFont14, text, 320, 510, yellow);
    }
    if (m_users[seat].status == US_READY) {
      m_sprReady.SetPosition(static_cast<float>(ax - 30), static_cast<float>(ay - 100));
      m_sprReady.Draw(m_pDevice, 0.5f);
    }
  }
  DrawText(m_pFont14, m_strRemaining, 650, 680, yellow);
  for (CellPoint c : {m_ptFirst, m_ptSecond}) {
    if (!IsOnBoard(c)) continue;
    m_sprSelect.SetPosition(static_cast<float>(kCellWidth * c.x), static_cast<float>(kBoardTop + kCellHeight * c.y));
    m_sprSelect.Draw(m_pDevice, 0.5f);
  }
  for (auto it = m_texts.begin(); it != m_texts.end();) {
    it->Draw();
    // A text is drawn before it is tested, so it still shows on the frame in which it ends.
    it = it->IsAlive() ? std::next(it) : m_texts.erase(it);
  }
}

void CD3DWnd::RunFrame() {
  if (!m_pDevice) return;
  const std::uint64_t now = GetTickCount64();
  // Zero means no wait is set. After a lost device, ticks are dropped until the time RecoverDevice
  // put here. RenderFrame uses the device unchecked and relies on the tests made here.
  if (m_lostRetryAt && now < m_lostRetryAt) return;
  m_lostRetryAt = 0;
  RenderFrame();
}

void CD3DWnd::RestartFrameClock(std::uint64_t owedMs) {
  m_lastFrame = GetTickCount64();
  // With 500 owed, the next frame takes a countdown step at once if the game runs and steps are
  // left; 30 is enough for an animation step.
  m_animAccum = m_stepAccum = owedMs;
}

void CD3DWnd::RenderFrame() {
  const std::uint64_t now = GetTickCount64();
  m_pDevice->BeginScene();
  IDirect3DSurface9* back = nullptr;
  const bool grey = m_bGameOver || m_bLost[kLocalSeat];
  // Greying changes m_pWork itself, so it has to come before the copy to the back buffer. Sprites
  // and texts are drawn after that copy and keep their colours.
  if (grey && m_pWork) GreyBoardArea();
  // The board covers the whole back buffer; black only where it is missing.
  bool covered = false;
  if (m_pWork && SUCCEEDED(m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) {
    covered = SUCCEEDED(m_pDevice->StretchRect(m_pWork, nullptr, back, nullptr, D3DTEXF_NONE));
    if (!covered) MessageBox("离屏表面拷贝失败！", nullptr, MB_OK);
    // GetBackBuffer hands out a reference on each call; it has to be given back every frame.
    back->Release();
  }
  if (!covered) m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
  if (grey)
    m_links.clear();
  else
    DrawLinkAnimations();
  DrawOverlay();
  m_burst.Draw();
  m_pDevice->EndScene();

  // Taking the smaller of the two keeps the unsigned difference from wrapping: a clock behind
  // m_lastFrame counts as 0 ms.
  const std::uint64_t elapsed = now - std::min(now, m_lastFrame);
  m_lastFrame = now;
  m_animAccum += elapsed;
  m_stepAccum += elapsed;
  if (m_animAccum >= 30) {
    // The accumulator is cleared, not reduced by 30, so a frame advances the animations by one
    // step at most and a long pause is not caught up. The countdown below works the same way: a
    // 2000 ms stall costs one step, not four.
    m_animAccum = 0;
    for (LinkAnimation& a : m_links) {
      a.line->Advance();
      a.link->Advance();
    }
  }
  if (m_stepAccum >= 500 && m_bRunning && m_nStep < kCountdownSteps) {
    m_stepAccum = 0;
    StepCountdown();
  }
  // Has to stay last: recovery may replace the device or leave it null, and nothing after this
  // line uses it.
  if (m_pDevice->Present(nullptr, nullptr, nullptr, nullptr) == D3DERR_DEVICELOST) RecoverDevice();
}

void CD3DWnd::RecoverDevice() {
  const HRESULT state = m_pDevice->TestCooperativeLevel();
  if (state == D3DERR_DEVICELOST) {
    // The device cannot be rebuilt yet, so the next attempt waits 100 ms; until then RunFrame
    // returns early.
    m_lostRetryAt = GetTickCount64() + 100;
    return;
  }
  // Only this state means the device can be made again now; any other result leaves things as they
  // are.
  if (state != D3DERR_DEVICENOTRESET) return;
  // Everything is made again, in place.
  std::uint8_t boards[kViewSeats][kBoardCells];
  std::memcpy(boards, m_cbBoard, sizeof boards);
  ReleaseResources();
  // On failure m_pDevice stays null, and RunFrame then draws nothing.
  if (!CreateDevice(true)) return;
  LoadResources();
  std::memcpy(m_cbBoard, boards, sizeof boards);
  UpdateRemainingText();
  // The new work surface holds no picture yet, so the scene is composed from the restored boards
  // once the pictures are loaded.
  ComposeScene();
}

}  // namespace lindrel
