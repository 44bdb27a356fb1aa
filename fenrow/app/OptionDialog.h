// The option dialog (resource 175): sound effects, background music, the
// dialect of the voices and notices. The dialect and the music are written to
// the application profile when the player confirms.
#pragma once

#include "platform/skin/Skin.h"

namespace fenrow {

inline constexpr UINT IDD_OPTION = 175;
inline constexpr int IDC_RECEIVE_NOTICE = 1000;
inline constexpr int IDC_BACK_MUSIC = 1001;
inline constexpr int IDC_SOUND_EFFECT = 1002;
inline constexpr int IDC_NATIVE_VOICE = 1005;
inline constexpr int IDC_MANDARIN_VOICE = 1006;

class COptionDialog : public CSkinDialogEx {
 public:
  explicit COptionDialog(CWnd* parent = nullptr);

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  BYTE m_bEnableSound = 0;
  int m_nNativeVoice = 1;
  BYTE m_bReceiveNotice = 0;
  int m_nBackMusic = 0;
  CRgnButton m_btOK;
  CRgnButton m_btCancel;
};

}  // namespace fenrow
