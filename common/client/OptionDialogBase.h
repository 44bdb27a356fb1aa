// The base of a client's option dialog: the sound-effects flag and the music
// option that CClientDlgBase::RunOptionDialog carries in and out, OK and
// Cancel as region buttons, and the title "游戏配置". A client's COptionDialog
// adds its dialog template, its check boxes and what they store; a client
// whose options are sound and music alone uses CSoundMusicDialog under its
// own ids.
#pragma once

#include "platform/skin/Skin.h"

namespace common {

// The card space of a card game's hand, in pixels, as its option dialog
// offers it.
inline constexpr int kMinCardSpace = 10;
inline constexpr int kMaxCardSpace = 25;
inline constexpr int kDefaultCardSpace = 20;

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

 protected:
  // Fills the drop-down list `comboId` with the card spaces " 10" to " 25"
  // (each item's data its value) and selects `space`, or the default space
  // when `space` is out of range; returns the space selected.
  int FillCardSpaces(int comboId, int space);
  // The space selected in `comboId`; `space` when none is.
  int ReadCardSpace(int comboId, int space);
};

// The ids of a program's sound-and-music dialog: its template and its
// controls. A group box of id -1 has none.
struct SoundMusicIds {
  UINT dialog;
  int soundBox;
  int musicBox;
  int groupBox;
};

// The option dialog of two check boxes, "允许声音效果" and "允许背景音乐", in
// the group "声音选项": the boxes show the sound flag and the music option
// that go in, OK reads them back.
class CSoundMusicDialog : public COptionDialogBase {
 public:
  CSoundMusicDialog(const SoundMusicIds& ids, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  SoundMusicIds m_Ids;
};

}  // namespace common
