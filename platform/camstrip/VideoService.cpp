/*
 * Paints the video panel of a seat as a tiled back, a frame and the seat's face. One shared
 * manager holds the skin and the face drawer, and each panel looks them up whenever it paints, so
 * they may be set before or after its window exists. The setters only store values and ask for a
 * repaint where a window is there; all drawing happens in OnPaint, with plain colours where
 * pictures cannot be loaded.
 */
#include "platform/camstrip/VideoService.h"

namespace camstrip {

CVideoServiceManager* CVideoServiceManager::GetInstance() {
  static CVideoServiceManager manager;
  return &manager;
}

// Null is stored too, which takes the faces away, and is reported as false.
bool CVideoServiceManager::SetUserFaceRes(IUserFaceRes* faces) {
  m_pFaces = faces;
  return faces != nullptr;
}

bool CVideoServiceManager::SetSkinResource(HINSTANCE module, const artcrate::tagVideoFrameImage& frame,
                                           const artcrate::tagPropertyMenuImage& menu) {
  m_hSkinModule = module;
  m_Frame = frame;
  m_Menu = menu;
  for (CVideoServiceControl* c : m_Controls)
    if (c && c->GetSafeHwnd()) c->Invalidate(FALSE);
  return true;
}

// Null empties the seat. SetSkinResource calls through the pointer kept here, so a control must be
// taken out before it is destroyed.
bool CVideoServiceManager::SetVideoServiceControl(WORD seat, CVideoServiceControl* control) {
  if (seat >= kSeats) return false;
  m_Controls[seat] = control;
  return true;
}

// Forgets faces, skin and controls at once; the object stays in place, so pointers from
// GetInstance still hold.
void CVideoServiceManager::Reset() { *this = CVideoServiceManager(); }

bool CVideoServiceControl::InitVideoService(bool local, bool large) {
  m_bLocal = local;
  m_bLarge = large;
  // Without a window only the flags are kept and no size is applied.
  if (GetSafeHwnd()) {
    SetWindowPos(nullptr, 0, 0, local ? kOwnWidth : kWidth, local ? kOwnHeight : kHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate(FALSE);
  }
  return true;
}

void CVideoServiceControl::SetUser(WORD faceId, bool present) {
  m_wFaceId = faceId;
  m_bPresent = present;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CVideoServiceControl::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  const CVideoServiceManager& manager = *CVideoServiceManager::GetInstance();
  const artcrate::tagVideoFrameImage& skin = manager.GetFrameImage();
  const HINSTANCE module = manager.GetSkinModule();
  // An id of 0 or a missing module counts as no picture, and nothing is loaded.
  auto load = [&](CSkinImage& image, uint32_t id) {
    return id != 0 && module && image.SetLoadInfo(id, module) && image.LoadImage();
  };
  // The panel's back, tiled; a plain dark fill without skins.
  CSkinImage back;
  if (load(back, skin.uPanelBack)) {
    for (int y = 0; y < rc.Height(); y += back.GetHeight())
      for (int x = 0; x < rc.Width(); x += back.GetWidth()) back.BitBlt(dc, x, y);
  } else {
    dc.FillSolidRect(rc, RGB(24, 24, 32));
  }
  // The frame: corners, then the edges tiled between them.
  CSkinImage piece[8];
  bool framed = true;
  // Loading comes before the test of framed, so every piece is tried; a single failure gives the
  // plain frame.
  for (int i = 0; i < 8; ++i) framed = load(piece[i], skin.uFrame[i]) && framed;
  if (framed) {
    // The first corner's size stands for all four, so the corners need equal sizes.
    const int cw = piece[0].GetWidth(), ch = piece[0].GetHeight();
    for (int x = cw; x < rc.Width() - cw; x += piece[1].GetWidth()) {
      piece[1].BitBlt(dc, x, 0);
      piece[6].BitBlt(dc, x, rc.Height() - ch);
    }
    for (int y = ch; y < rc.Height() - ch; y += piece[3].GetHeight()) {
      piece[3].BitBlt(dc, 0, y);
      piece[4].BitBlt(dc, rc.Width() - cw, y);
    }
    // Corners go last to cover edge tiles that overrun: at width 100 with corners of 10 and tiles
    // of 30, the last tile spans 70 to 100, over the corner at 90.
    piece[0].BitBlt(dc, 0, 0);
    piece[2].BitBlt(dc, rc.Width() - cw, 0);
    piece[5].BitBlt(dc, 0, rc.Height() - ch);
    piece[7].BitBlt(dc, rc.Width() - cw, rc.Height() - ch);
  } else {
    dc.Draw3dRect(rc, RGB(200, 160, 80), RGB(90, 74, 48));
  }
  // The seat's face in the middle of the panel.
  if (m_bPresent && manager.GetUserFaceRes()) {
    const SIZE face = manager.GetUserFaceRes()->GetFaceSize();
    manager.GetUserFaceRes()->DrawFace(dc.GetSafeHdc(), (rc.Width() - face.cx) / 2, (rc.Height() - face.cy) / 2,
                                       m_wFaceId, false);
  }
}

}  // namespace camstrip
