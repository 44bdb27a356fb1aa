// The base of a client's option dialog: the sound-effects flag and the music
// option that CClientDlgBase::RunOptionDialog carries in and out, OK and
// Cancel as region buttons, and the title "游戏配置". A client's COptionDialog
// adds its dialog template, its check boxes and what they store.
#pragma once

#include "platform/skin/Skin.h"

namespace common {

class COptionDialogBase : public CSkinDialogEx {
 public:
  COptionDialogBase(UINT templateId, CWnd* parent);

  // Binds the region buttons to OK and Cancel.
  void DoDataExchange(CDataExchange* dx) override;
  // The skin dialog's set-up, the title and both buttons' region pictures
  // (magenta transparent); a client checks its boxes after it.
  BOOL OnInitDialog() override;

  BYTE m_bEnableSound = 0;
  int m_nBackMusic = 0;
  CRgnButton m_btOK;
  CRgnButton m_btCancel;
};

}  // namespace common
