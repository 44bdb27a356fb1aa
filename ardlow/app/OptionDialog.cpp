// Ardlow's option dialog.

#include "ardlow/app/OptionDialog.h"

namespace ardlow {

namespace {

// Lays out the option dialog and carries its settings between the member fields and the controls.
// A caller fills the fields before the dialog opens; OnInitDialog copies them to the controls,
// OnCommand keeps the two voice boxes consistent while it is open, and OnOK copies the controls
// back. No Cancel handling is added here.
const DialogTemplate kOptionTemplate = {
    IDD_OPTION,
    WS_POPUP | WS_CAPTION | DS_MODALFRAME,
    0, 0, 200, 150, "", "宋体", 9,
    {
        {1010, "button", BS_GROUPBOX, 8, 22, 184, 58, "常规配置："},
        {IDC_DEASIL_ORDER, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 16, 34, 80, 12, "顺时针顺序出牌"},
        {IDC_ALLOW_LOOKON, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 104, 34, 80, 12, "允许旁观"},
        {IDC_SOUND, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 16, 48, 80, 12, "允许声音效果"},
        {IDC_BACK_MUSIC, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 104, 48, 80, 12, "允许背景音乐"},
        {IDC_DIALECT, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 16, 62, 80, 12, " 地方话"},
        {IDC_MANDARIN, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 104, 62, 80, 12, " 普通话"},
        {1011, "button", BS_GROUPBOX, 8, 84, 184, 34, "扑克配置："},
        {1012, "static", SS_LEFT, 16, 98, 44, 12, "扑克间距为"},
        {IDC_CARD_SPACE, "combobox", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 62, 96, 40, 120, ""},
        {1013, "static", SS_LEFT, 106, 98, 30, 12, "象素"},
        {IDOK, "button", BS_DEFPUSHBUTTON | WS_TABSTOP, 40, 126, 50, 16, "确定"},
        {IDCANCEL, "button", BS_PUSHBUTTON | WS_TABSTOP, 110, 126, 50, 16, "取消"},
    }};

// The comma expression registers the template during static initialisation and then yields true,
// so the template is in place before a dialog is opened at run time.
const bool kRegistered = (RegisterDialogTemplate(&kOptionTemplate), true);

UINT Check(bool on) { return on ? BST_CHECKED : BST_UNCHECKED; }

}  // namespace

COptionDialog::COptionDialog(CWnd* parent) : common::COptionDialogBase(IDD_OPTION, parent) {
  (void)kRegistered;
  // These two fields are inherited, so they can't go in the member initialiser list and get their
  // defaults here.
  m_bEnableSound = 1;
  m_nBackMusic = 1;
}

void COptionDialog::EnableVoices(bool on) {
  if (CWnd* box = GetDlgItem(IDC_DIALECT)) box->EnableWindow(on);
  if (CWnd* box = GetDlgItem(IDC_MANDARIN)) box->EnableWindow(on);
}

BOOL COptionDialog::OnInitDialog() {
  common::COptionDialogBase::OnInitDialog();
  CheckDlgButton(IDC_DEASIL_ORDER, Check(m_cbDeasilOrder != 0));
  CheckDlgButton(IDC_ALLOW_LOOKON, Check(m_cbAllowLookon != 0));
  CheckDlgButton(IDC_BACK_MUSIC, Check(m_nBackMusic != 0));
  CheckDlgButton(IDC_SOUND, Check(m_bEnableSound != 0));
  // Without sound the voice boxes stay unticked as well as disabled, even if m_cbDialect is 1.
  const bool sound = m_bEnableSound != 0;
  EnableVoices(sound);
  if (sound) {
    CheckDlgButton(IDC_DIALECT, Check(m_cbDialect != 0));
    CheckDlgButton(IDC_MANDARIN, Check(m_cbMandarin != 0));
  }
  // The value returned by FillCardSpaces replaces the field, so m_nCardSpace can change as soon as
  // the dialog opens.
  m_nCardSpace = static_cast<UINT>(FillCardSpaces(IDC_CARD_SPACE, static_cast<int>(m_nCardSpace)));
  return TRUE;
}

BOOL COptionDialog::OnCommand(WPARAM wp, LPARAM lp) {
  const UINT id = LOWORD(wp);
  if (HIWORD(wp) == BN_CLICKED) {
    // Switching sound off only disables the voice boxes and leaves their ticks, so switching it on
    // again brings the earlier choice back.
    if (id == IDC_SOUND) EnableVoices(IsDlgButtonChecked(IDC_SOUND) == BST_CHECKED);
    // An automatic check box has already toggled when BN_CLICKED arrives, so this reads the new
    // state. Ticking one voice clears the other, while unticking one leaves both off.
    if (id == IDC_DIALECT && IsDlgButtonChecked(IDC_DIALECT) == BST_CHECKED) CheckDlgButton(IDC_MANDARIN, BST_UNCHECKED);
    if (id == IDC_MANDARIN && IsDlgButtonChecked(IDC_MANDARIN) == BST_CHECKED) CheckDlgButton(IDC_DIALECT, BST_UNCHECKED);
  }
  return common::COptionDialogBase::OnCommand(wp, lp);
}

void COptionDialog::OnOK() {
  m_cbDeasilOrder = IsDlgButtonChecked(IDC_DEASIL_ORDER) == BST_CHECKED ? 1 : 0;
  m_cbAllowLookon = IsDlgButtonChecked(IDC_ALLOW_LOOKON) == BST_CHECKED ? 1 : 0;
  m_nBackMusic = IsDlgButtonChecked(IDC_BACK_MUSIC) == BST_CHECKED ? 1 : 0;
  m_bEnableSound = IsDlgButtonChecked(IDC_SOUND) == BST_CHECKED ? 1 : 0;
  const bool sound = m_bEnableSound != 0;
  // Ticks left in the disabled voice boxes are ignored: with sound off both fields become 0.
  m_cbDialect = sound && IsDlgButtonChecked(IDC_DIALECT) == BST_CHECKED ? 1 : 0;
  m_cbMandarin = sound && IsDlgButtonChecked(IDC_MANDARIN) == BST_CHECKED ? 1 : 0;
  m_nCardSpace = static_cast<UINT>(ReadCardSpace(IDC_CARD_SPACE, static_cast<int>(m_nCardSpace)));
  // The base handler comes last because it ends the dialog, and the controls must be read before
  // that.
  common::COptionDialogBase::OnOK();
}

}  // namespace ardlow
