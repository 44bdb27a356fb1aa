/*
 * Defines the option dialog's layout in code and carries its settings between the fields and the
 * controls. The template is registered during static setup, so it can be found by IDD_OPTION when
 * a dialog is built. OnInitDialog fills the controls from the fields, and OnOK reads them back
 * before calling the base, which ends the dialog.
 */
#include "pendry/app/OptionDialog.h"

namespace pendry {

namespace {

const DialogTemplate kOptionTemplate = {
    IDD_OPTION,
    WS_POPUP | WS_CAPTION | DS_MODALFRAME,
    0,
    0,
    180,
    124,
    "",
    "宋体",
    9,
    {
        {1004, "button", BS_GROUPBOX, 8, 22, 164, 30, "常规配置："},
        {IDC_SOUND, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 16, 34, 70, 12, "允许声音效果"},
        {IDC_ALLOW_WATCH, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 92, 34, 70, 12, "允许用户旁观"},
        {1005, "button", BS_GROUPBOX, 8, 56, 164, 34, "扑克配置："},
        {1006, "static", SS_LEFT, 16, 70, 44, 12, "扑克间距为"},
        {IDC_CARD_SPACE, "combobox", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 62, 68, 40, 120, ""},
        {1007, "static", SS_LEFT, 106, 70, 30, 12, "象素"},
        {IDOK, "button", BS_DEFPUSHBUTTON | WS_TABSTOP, 30, 100, 50, 16, "确定"},
        {IDCANCEL, "button", BS_PUSHBUTTON | WS_TABSTOP, 100, 100, 50, 16, "取消"},
    }};

// The comma expression runs the registration for its side effect. It stands below the template
// because statics in one source file are set up in order.
const bool kRegistered = (RegisterDialogTemplate(&kOptionTemplate), true);

}  // namespace

COptionDialog::COptionDialog(CWnd* parent) : common::COptionDialogBase(IDD_OPTION, parent) {
  (void)kRegistered;
  m_bEnableSound = 1;
}

BOOL COptionDialog::OnInitDialog() {
  common::COptionDialogBase::OnInitDialog();
  CheckDlgButton(IDC_SOUND, m_bEnableSound == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_ALLOW_WATCH, m_bAllowWatch ? BST_CHECKED : BST_UNCHECKED);
  m_nCardSpace = FillCardSpaces(IDC_CARD_SPACE, m_nCardSpace);
  return TRUE;
}

void COptionDialog::OnOK() {
  // Stored as exactly 1 or 0, since OnInitDialog ticks the box only for 1.
  m_bEnableSound = IsDlgButtonChecked(IDC_SOUND) == BST_CHECKED ? 1 : 0;
  m_bAllowWatch = IsDlgButtonChecked(IDC_ALLOW_WATCH) == BST_CHECKED;
  m_nCardSpace = ReadCardSpace(IDC_CARD_SPACE, m_nCardSpace);
  common::COptionDialogBase::OnOK();
}

}  // namespace pendry
