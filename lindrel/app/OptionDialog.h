// Lindrel's option dialog: a modeless skinned dialog (template 160) with
// sound effects and background music boxes. OK tells the main window what
// the music should do (sound ids 1202 and 1203 of the sound dispatch); the
// two flags are the options the dialog's sound dispatch reads.
#pragma once

#include "platform/skin/SkinButton.h"
#include "platform/skin/SkinDialog.h"

namespace lindrel {

class COptionDialog : public CSkinDialogEx {
 public:
  static constexpr UINT IDD = 160;
  static constexpr UINT IDC_SOUND = 1006, IDC_MUSIC = 1002;
  static constexpr UINT IDS_MUSIC_ON = 1202, IDS_MUSIC_OFF = 1203;

  COptionDialog();
  // Creates the window hidden when there is none, then shows it; the first
  // time at the top left of the parent's client area (where the template
  // places it), later where the player left it.
  void Show(CWnd* parent);

  bool m_bSound = true;
  bool m_bMusic = true;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnPaint() override;
  void OnLButtonDown(UINT flags, CPoint point) override;

 private:
  CRgnButton m_btOk, m_btCancel;
  HBITMAP m_hBack = nullptr;
  bool m_bPlaced = false;
};

}  // namespace lindrel
