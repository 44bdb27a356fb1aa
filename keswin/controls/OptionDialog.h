// The option dialog: sound effects, onlookers' view of the hand and the voice
// of the spoken tile names (Mandarin or the local dialect, kept exclusive).
// The game dialog fills the fields, runs it modally and applies them on OK.
#pragma once

#include "keswin/controls/TileImages.h"
#include "platform/skin/SkinButton.h"
#include "platform/skin/SkinDialog.h"

namespace keswin {

inline constexpr UINT IDD_OPTION = 175;
inline constexpr int IDC_ALLOW_LOOKON = 1000;
inline constexpr int IDC_ENABLE_SOUND = 1002;
inline constexpr int IDC_MANDARIN = 1008;
inline constexpr int IDC_DIALECT = 1015;

class COptionDialog : public CSkinDialogEx {
 public:
  explicit COptionDialog(ClientBuild build = ClientBuild::Keswin);

  BYTE m_bEnableSound = 1;
  BYTE m_bAllowLookon = 0;
  BYTE m_bLocalism = 0;
  BYTE m_bMandarin = 0;
  BYTE m_bDialect = 1;

  BOOL OnInitDialog() override;
  void OnOK() override;
  const MessageMap* GetMessageMap() const override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void OnSoundClicked();
  void OnMandarinClicked();
  void OnDialectClicked();
  void EnableVoices(bool enable);
  bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

  ClientBuild m_Build;
  CRgnButton m_btOK;
  CRgnButton m_btCancel;
};

}  // namespace keswin
