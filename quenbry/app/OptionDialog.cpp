/*
 * Lets the player set watching, sound and voice language in a modal dialog. The template is
 * registered at program start, OnInitDialog copies the option fields into the boxes, OnCommand
 * keeps the boxes consistent while they are clicked, and OnOK copies them back. The fields
 * therefore change only when the dialog is confirmed, apart from m_bLocalism, which turning the
 * sound on sets at once.
 */
#include "quenbry/app/OptionDialog.h"

namespace quenbry {

namespace {

const DialogTemplate kOptionTemplate = {
    IDD_OPTION,
    WS_POPUP | WS_CAPTION | DS_MODALFRAME,
    0,
    0,
    199,
    110,
    "",
    "MS Shell Dlg",
    8,
    {
        {IDOK, "button", BS_DEFPUSHBUTTON | WS_TABSTOP, 41, 89, 50, 14, "确定"},
        {IDCANCEL, "button", BS_PUSHBUTTON | WS_TABSTOP, 105, 89, 50, 14, "取消"},
        {1004, "button", BS_GROUPBOX, 27, 27, 144, 56, "常规配置"},
        {IDC_ALLOW_LOOKON, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 43, 39, 48, 10, "允许旁观"},
        {IDC_SOUND_EFFECT, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 43, 52, 64, 10, "允许声音效果"},
        {IDC_MANDARIN, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 57, 68, 40, 10, "普通话"},
        {IDC_LOCALISM, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 103, 68, 48, 10, "Brenvik方言"},
    }};

// The comma expression runs the registration during static initialisation, before a dialog can ask
// for the template.
const bool kRegistered = (RegisterDialogTemplate(&kOptionTemplate), true);

}  // namespace

COptionDialog::COptionDialog(CWnd* parent) : common::COptionDialogBase(IDD_OPTION, parent) {
  (void)kRegistered;
  m_bEnableSound = 1;
}

void COptionDialog::Enable(int id, bool on) {
  if (CWnd* box = GetDlgItem(id)) box->EnableWindow(on ? TRUE : FALSE);
}

BOOL COptionDialog::OnInitDialog() {
  common::COptionDialogBase::OnInitDialog();
  Check(IDC_ALLOW_LOOKON, m_bAllowLookon == 1);
  Check(IDC_SOUND_EFFECT, m_bEnableSound == 1);
  Enable(IDC_LOCALISM, m_bEnableSound == 1);
  // If both fields are 1, Localism wins, so at most one box starts checked.
  if (m_bLocalism == 1)
    Check(IDC_LOCALISM, true);
  else if (m_bMandarin == 1)
    Check(IDC_MANDARIN, true);
  Enable(IDC_MANDARIN, false);
  return TRUE;
}

BOOL COptionDialog::OnCommand(WPARAM wp, LPARAM lp) {
  if (HIWORD(wp) == BN_CLICKED) {
    switch (LOWORD(wp)) {
      case IDC_SOUND_EFFECT:
        // An auto checkbox has already toggled when BN_CLICKED arrives, so this reads the new
        // state.
        if (Checked(IDC_SOUND_EFFECT)) {
          Enable(IDC_LOCALISM, true);
          Check(IDC_LOCALISM, true);
          Check(IDC_MANDARIN, false);
          m_bLocalism = 1;
        } else {
          Enable(IDC_MANDARIN, false);
          Enable(IDC_LOCALISM, false);
          Check(IDC_MANDARIN, false);
          Check(IDC_LOCALISM, false);
        }
        return TRUE;
      case IDC_LOCALISM:
        // Checking one language clears the other; unchecking leaves both clear, which OnOK
        // settles.
        if (Checked(IDC_LOCALISM)) Check(IDC_MANDARIN, false);
        return TRUE;
      case IDC_MANDARIN:
        if (Checked(IDC_MANDARIN)) Check(IDC_LOCALISM, false);
        return TRUE;
      default: break;
    }
  }
  return common::COptionDialogBase::OnCommand(wp, lp);
}

void COptionDialog::OnOK() {
  m_bEnableSound = Checked(IDC_SOUND_EFFECT) ? 1 : 0;
  m_bAllowLookon = Checked(IDC_ALLOW_LOOKON) ? 1 : 0;
  if (m_bEnableSound) {
    m_bLocalism = Checked(IDC_LOCALISM) ? 1 : 0;
    m_bMandarin = Checked(IDC_MANDARIN) ? 1 : 0;
    // Sound needs a language, so Localism is the fallback.
    if (!m_bLocalism && !m_bMandarin) {
      m_bLocalism = 1;
      Check(IDC_LOCALISM, true);
    }
  } else {
    m_bLocalism = m_bMandarin = 0;
  }
  common::COptionDialogBase::OnOK();
}

}  // namespace quenbry
