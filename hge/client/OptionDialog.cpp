// The option dialog of the engine-drawn clients.

#include "hge/client/OptionDialog.h"

namespace hge {

namespace {

const DialogTemplate kOptionTemplate = {
    IDD_OPTION,
    WS_POPUP | WS_CAPTION | DS_MODALFRAME,
    0, 0, 201, 100, "", "宋体", 9,
    {
        {IDCANCEL, "button", BS_PUSHBUTTON | WS_TABSTOP, 112, 77, 47, 14, "取消"},
        {IDOK, "button", BS_DEFPUSHBUTTON | WS_TABSTOP, 36, 78, 47, 14, "确定"},
        {IDC_BACK_MUSIC, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 88, 29, 64, 10, "启用背景音乐"},
        {IDC_GAME_SOUND, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 88, 51, 64, 10, "启用游戏声效"},
        {static_cast<int>(0xFFFF), "static", 0, 46, 34, 21, 21, ""},
    }};

// The comma expression registers the template while this file's statics are initialised and yields
// true whatever the call does. It must stay below kOptionTemplate, because statics in one file are
// initialised in order of definition.
const bool kRegistered = (RegisterDialogTemplate(&kOptionTemplate), true);

}  // namespace

COptionDialog::COptionDialog(CWnd* parent) : common::COptionDialogBase(IDD_OPTION, parent) { (void)kRegistered; }

BOOL COptionDialog::OnInitDialog() {
  common::COptionDialogBase::OnInitDialog();
  // Any nonzero value shows as checked, but OnOK stores exactly 1 or 0, so a 2 comes back as 1.
  SendDlgItemMessage(IDC_BACK_MUSIC, BM_SETCHECK, m_nBackMusic != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
  SendDlgItemMessage(IDC_GAME_SOUND, BM_SETCHECK, m_bEnableSound != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}

void COptionDialog::OnOK() {
  // Both boxes are read before the base class handles OK, so the members already hold the new
  // choices when it runs.
  m_nBackMusic = SendDlgItemMessage(IDC_BACK_MUSIC, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
  m_bEnableSound = SendDlgItemMessage(IDC_GAME_SOUND, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
  common::COptionDialogBase::OnOK();
}

}  // namespace hge
