/*
 * Registers the option dialog's template during static initialisation and carries two on/off
 * settings between members and check boxes, filling the boxes when the dialog opens and reading
 * them back on OK.
 */
#include "rivvel/app/OptionDialog.h"

namespace rivvel {

namespace {

const DialogTemplate kOptionTemplate = {
    IDD_OPTION,
    WS_POPUP | WS_CAPTION | DS_MODALFRAME,
    0,
    0,
    180,
    90,
    "",
    "宋体",
    9,
    {
        {IDOK, "button", BS_DEFPUSHBUTTON | WS_TABSTOP, 30, 65, 50, 16, "确定"},
        {IDCANCEL, "button", BS_PUSHBUTTON | WS_TABSTOP, 100, 65, 50, 16, "取消"},
        {1004, "button", BS_GROUPBOX, 8, 25, 164, 30, "声音选项"},
        {IDC_SOUND_EFFECT, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 16, 37, 70, 12, "允许声音效果"},
        {IDC_BACK_MUSIC, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 96, 37, 70, 12, "允许背景音乐"},
    }};

// Must stay below kOptionTemplate: statics of one file are initialised in order, so the template
// is filled before its address is registered.
const bool kRegistered = (RegisterDialogTemplate(&kOptionTemplate), true);

}  // namespace

COptionDialog::COptionDialog(CWnd* parent) : common::COptionDialogBase(IDD_OPTION, parent) { (void)kRegistered; }

BOOL COptionDialog::OnInitDialog() {
  common::COptionDialogBase::OnInitDialog();
  CheckDlgButton(IDC_SOUND_EFFECT, m_bEnableSound != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_BACK_MUSIC, m_nBackMusic != 0 ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

// The members are set before the base class's OnOK runs, so that it works with the new choices.
void COptionDialog::OnOK() {
  m_bEnableSound = IsDlgButtonChecked(IDC_SOUND_EFFECT) == BST_CHECKED ? 1 : 0;
  m_nBackMusic = IsDlgButtonChecked(IDC_BACK_MUSIC) == BST_CHECKED ? 1 : 0;
  common::COptionDialogBase::OnOK();
}

}  // namespace rivvel
