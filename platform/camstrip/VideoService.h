// The video-seat component "Camstrip": one manager per program that keeps the
// skin pictures and the user-face component, and a child window per seat
// showing a framed face panel. There is no camera: the panel shows the
// seat's face when a user sits there, else an empty panel.
#pragma once

#include <array>

#include "platform/artcrate/Artcrate.h"
#include "platform/frame/GlobalFrame.h"
#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"

namespace camstrip {

class CVideoServiceControl;

class CVideoServiceManager {
 public:
  static constexpr int kSeats = 4;
  // The one manager of the program.
  static CVideoServiceManager* GetInstance();

  bool SetUserFaceRes(IUserFaceRes* faces);
  bool SetSkinResource(HINSTANCE module, const artcrate::tagVideoFrameImage& frame,
                       const artcrate::tagPropertyMenuImage& menu);
  // The control of a view seat (0-3); false for another seat.
  bool SetVideoServiceControl(WORD seat, CVideoServiceControl* control);

  IUserFaceRes* GetUserFaceRes() const { return m_pFaces; }
  HINSTANCE GetSkinModule() const { return m_hSkinModule; }
  const artcrate::tagVideoFrameImage& GetFrameImage() const { return m_Frame; }
  const artcrate::tagPropertyMenuImage& GetMenuImage() const { return m_Menu; }
  CVideoServiceControl* GetControl(WORD seat) const { return seat < kSeats ? m_Controls[seat] : nullptr; }
  // Forgets everything handed over (tests, and a program's end).
  void Reset();

 private:
  IUserFaceRes* m_pFaces = nullptr;
  HINSTANCE m_hSkinModule = nullptr;
  artcrate::tagVideoFrameImage m_Frame{};
  artcrate::tagPropertyMenuImage m_Menu{};
  std::array<CVideoServiceControl*, kSeats> m_Controls{};
};

class CVideoServiceControl : public CWnd {
 public:
  static constexpr int kWidth = 150, kHeight = 112;  // the panel of another seat
  static constexpr int kOwnWidth = 172, kOwnHeight = 128;

  // Sets the control's size: the own seat's panel is larger. `local` marks the
  // player's own seat, `large` is kept for a larger picture (unused here).
  bool InitVideoService(bool local, bool large);
  // The user shown: face id and whether one sits there.
  void SetUser(WORD faceId, bool present);
  bool IsLocal() const { return m_bLocal; }

 protected:
  void OnPaint() override;

 private:
  bool m_bLocal = false;
  bool m_bLarge = false;
  bool m_bPresent = false;
  WORD m_wFaceId = 0;
};

}  // namespace camstrip
