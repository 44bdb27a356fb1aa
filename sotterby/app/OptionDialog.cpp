/*
 * Builds a small modal dialog from a template held in code and carries one sound switch through
 * it: the constructor turns the switch on, OnInitDialog shows it in the check box, and OnOK reads
 * the box back before the base class finishes.
 */
#include "sotterby/app/OptionDialog.h"

namespace sotterby {

namespace {

const DialogTemplate kOptionTemplate = {
    IDD_OPTION,
    WS_POPUP | WS_CAPTION | DS_MODALFRAME,
    0,
    0,
    160,
    84,
    "游戏配置",
    "宋体",
    9,
    {
        {1004, "button", BS_GROUPBOX, 8, 12, 144, 34, "常规配置："},
        {IDC_SOUND, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 20, 26, 80, 12, "允许声音效果"},
        {IDOK, "button", BS_DEFPUSHBUTTON | WS_TABSTOP, 22, 58, 50, 16, "确定"},
        {IDCANCEL, "button", BS_PUSHBUTTON | WS_TABSTOP, 88, 58, 50, 16, "取消"},
    }};

// The comma expression registers the template during static initialisation, so the constructor
// needs to pass on just the id.
const bool kRegistered = (RegisterDialogTemplate(&kOptionTemplate), true);

}  // namespace

COptionDialog::COptionDialog(CWnd* parent) : common::COptionDialogBase(IDD_OPTION, parent) {
  (void)kRegistered;
  m_bEnableSound = 1;
}

BOOL COptionDialog::OnInitDialog() {
  common::COptionDialogBase::OnInitDialog();
  SetWindowText("游戏配置");
  CheckDlgButton(IDC_SOUND, m_bEnableSound == 1 ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void COptionDialog::OnOK() {
  m_bEnableSound = IsDlgButtonChecked(IDC_SOUND) == BST_CHECKED ? 1 : 0;
  common::COptionDialogBase::OnOK();
}

}  // namespace sotterby
