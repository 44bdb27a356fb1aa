#include "fenrow/app/OptionDialog.h"

namespace fenrow {

namespace {

const DialogTemplate kOptionTemplate = {
    IDD_OPTION,
    WS_POPUP | WS_CAPTION | DS_MODALFRAME,
    0, 0, 180, 150, "", "宋体", 9,
    {
        {IDOK, "button", BS_DEFPUSHBUTTON | WS_TABSTOP, 30, 125, 50, 16, "确定"},
        {IDCANCEL, "button", BS_PUSHBUTTON | WS_TABSTOP, 100, 125, 50, 16, "取消"},
        {1004, "button", BS_GROUPBOX, 8, 25, 164, 30, "声音选项"},
        {IDC_SOUND_EFFECT, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 16, 37, 70, 12, "声音效果"},
        {IDC_BACK_MUSIC, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 96, 37, 70, 12, "背景音乐"},
        {1003, "button", BS_GROUPBOX, 8, 58, 164, 30, "语言选项"},
        {IDC_NATIVE_VOICE, "button", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 16, 70, 70, 12, "Tarnholm方言"},
        {IDC_MANDARIN_VOICE, "button", BS_AUTORADIOBUTTON, 96, 70, 70, 12, "Quillby方言"},
        {1008, "button", BS_GROUPBOX, 8, 91, 164, 30, "其他选项"},
        {IDC_RECEIVE_NOTICE, "button", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 16, 103, 70, 12, "接收公告"},
    }};

const bool kRegistered = (RegisterDialogTemplate(&kOptionTemplate), true);

}  // namespace

COptionDialog::COptionDialog(CWnd* parent) : common::COptionDialogBase(IDD_OPTION, parent) { (void)kRegistered; }

BOOL COptionDialog::OnInitDialog() {
  common::COptionDialogBase::OnInitDialog();
  if (m_bEnableSound == 1) CheckDlgButton(IDC_SOUND_EFFECT, BST_CHECKED);
  CheckDlgButton(m_nNativeVoice == 1 ? IDC_NATIVE_VOICE : IDC_MANDARIN_VOICE, BST_CHECKED);
  if (m_bReceiveNotice == 1) CheckDlgButton(IDC_RECEIVE_NOTICE, BST_CHECKED);
  if (m_nBackMusic != 0) CheckDlgButton(IDC_BACK_MUSIC, BST_CHECKED);
  return TRUE;
}

void COptionDialog::OnOK() {
  m_bEnableSound = IsDlgButtonChecked(IDC_SOUND_EFFECT) == BST_CHECKED ? 1 : 0;
  m_nNativeVoice = IsDlgButtonChecked(IDC_NATIVE_VOICE) == BST_CHECKED ? 1 : 0;
  kDialectOption.Write(m_nNativeVoice);
  m_bReceiveNotice = IsDlgButtonChecked(IDC_RECEIVE_NOTICE) == BST_CHECKED ? 1 : 0;
  m_nBackMusic = IsDlgButtonChecked(IDC_BACK_MUSIC) == BST_CHECKED ? 1 : 0;
  kMusicOption.Write(m_nBackMusic);
  common::COptionDialogBase::OnOK();
}

}  // namespace fenrow
