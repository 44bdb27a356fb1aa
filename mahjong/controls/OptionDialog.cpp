#include "mahjong/controls/OptionDialog.h"

namespace mahjong {

namespace {

DialogTemplate MakeTemplate(const OptionBuild& build) {
  if (build.soundOnly) {
    return {IDD_OPTION,
            WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
            0, 0, 174, 89, "", "宋体", 9,
            {
                {IDOK, "button", BS_DEFPUSHBUTTON | WS_TABSTOP, 27, 66, 46, 13, "确定"},
                {IDCANCEL, "button", BS_PUSHBUTTON | WS_TABSTOP, 101, 66, 46, 13, "取消"},
                {IDC_ENABLE_SOUND, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 76, 36, 64, 10, "允许声音效果"},
            }};
  }
  if (build.musicBox) {
    return {IDD_OPTION,
            WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
            0, 0, 174, 89, "", "宋体", 9,
            {
                {IDOK, "button", BS_DEFPUSHBUTTON | WS_TABSTOP, 35, 69, 46, 13, "确定"},
                {IDCANCEL, "button", BS_PUSHBUTTON | WS_TABSTOP, 91, 69, 46, 13, "取消"},
                {IDC_BACK_MUSIC, "button", BS_AUTOCHECKBOX | BS_FLAT | WS_TABSTOP, 76, 27, 60, 15, "允许背景音乐"},
                {IDC_ENABLE_SOUND, "button", BS_AUTOCHECKBOX | BS_FLAT | WS_TABSTOP, 76, 48, 64, 10, "允许声音效果"},
            }};
  }
  const char* dialect = build.dialectLabel;
  DialogTemplate t{IDD_OPTION,
                   WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                   0, 0, 194, 113, "", "宋体", 9,
                   {
                       {IDOK, "button", BS_DEFPUSHBUTTON | WS_TABSTOP, 37, 95, 46, 13, "确定"},
                       {IDCANCEL, "button", BS_PUSHBUTTON | WS_TABSTOP, 101, 95, 46, 13, "取消"},
                       {IDC_ENABLE_SOUND, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 28, 58, 64, 10, "允许声音效果"},
                       {build.lookonId, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 28, 42, 48, 10, "允许旁观"},
                       {build.mandarinId, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 38, 75, 40, 10, "普通话"},
                       {build.dialectId, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 95, 75, 40, 10, dialect},
                   }};
  if (build.musicId > 0)
    t.items.push_back({build.musicId, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 100, 42, 64, 10, "允许背景音乐"});
  // Last, so that it lies under the boxes it frames.
  t.items.push_back({-1, "button", BS_GROUPBOX, 17, 25, 160, 66, build.groupLabel});
  return t;
}

}  // namespace

// The template lives with the dialog, which runs modally while it exists.
COptionDialog::COptionDialog(const OptionBuild& build)
    : COptionDialogBase(IDD_OPTION, nullptr),
      m_bMandarin(build.mandarin),
      m_bDialect(build.dialect),
      m_Build(build),
      m_Template(MakeTemplate(build)) {
  RegisterDialogTemplate(&m_Template);
  m_bEnableSound = 1;
  if (build.musicBox) m_nBackMusic = 1;
}

const MessageMap* COptionDialog::GetMessageMap() const {
  static const MessageMap map = MessageMap(COptionDialogBase::GetMessageMap())
                                    .OnCommand(IDC_ENABLE_SOUND, &COptionDialog::OnSoundClicked);
  return &map;
}

// The voice boxes have the build's ids.
BOOL COptionDialog::OnCommand(WPARAM wp, LPARAM lp) {
  if (HIWORD(wp) == BN_CLICKED && !m_Build.musicBox && !m_Build.soundOnly) {
    const int id = LOWORD(wp);
    if (id == m_Build.mandarinId) {
      OnMandarinClicked();
      return TRUE;
    }
    if (id == m_Build.dialectId) {
      OnDialectClicked();
      return TRUE;
    }
  }
  return COptionDialogBase::OnCommand(wp, lp);
}

void COptionDialog::EnableVoices(bool enable) {
  for (int id : {m_Build.mandarinId, m_Build.dialectId})
    if (CWnd* box = GetDlgItem(id)) box->EnableWindow(enable);
}

BOOL COptionDialog::OnInitDialog() {
  COptionDialogBase::OnInitDialog();
  if (m_Build.soundOnly) {
    if (m_bEnableSound == 1) CheckDlgButton(IDC_ENABLE_SOUND, BST_CHECKED);
    return TRUE;
  }
  if (m_Build.musicBox) {
    if (m_bEnableSound == 1) CheckDlgButton(IDC_ENABLE_SOUND, BST_CHECKED);
    if (m_nBackMusic == 1) CheckDlgButton(IDC_BACK_MUSIC, BST_CHECKED);
    return TRUE;
  }
  if (m_bAllowLookon == 1) CheckDlgButton(m_Build.lookonId, BST_CHECKED);
  if (m_bEnableSound == 1) CheckDlgButton(IDC_ENABLE_SOUND, BST_CHECKED);
  if (m_Build.musicId > 0 && m_nBackMusic != 0) CheckDlgButton(m_Build.musicId, BST_CHECKED);
  EnableVoices(m_bEnableSound == 1);
  if (m_bDialect == 1)
    CheckDlgButton(m_Build.dialectId, BST_CHECKED);
  else if (m_bMandarin == 1)
    CheckDlgButton(m_Build.mandarinId, BST_CHECKED);
  return TRUE;
}

void COptionDialog::OnSoundClicked() {
  if (!m_Build.musicBox) EnableVoices(Checked(IDC_ENABLE_SOUND));
}

void COptionDialog::OnMandarinClicked() {
  if (Checked(m_Build.mandarinId)) CheckDlgButton(m_Build.dialectId, BST_UNCHECKED);
}

void COptionDialog::OnDialectClicked() {
  if (Checked(m_Build.dialectId)) CheckDlgButton(m_Build.mandarinId, BST_UNCHECKED);
}

void COptionDialog::OnOK() {
  m_bEnableSound = Checked(IDC_ENABLE_SOUND) ? 1 : 0;
  if (m_Build.soundOnly) {
    COptionDialogBase::OnOK();
    return;
  }
  if (m_Build.musicBox) {
    m_nBackMusic = Checked(IDC_BACK_MUSIC) ? 1 : 0;
    AfxGetApp()->WriteProfileInt(kMusicSection, kMusicKey, m_nBackMusic);
    COptionDialogBase::OnOK();
    return;
  }
  m_bAllowLookon = Checked(m_Build.lookonId) ? 1 : 0;
  if (m_Build.musicId > 0) m_nBackMusic = Checked(m_Build.musicId) ? 1 : 0;
  if (m_bEnableSound == 1) {
    m_bMandarin = Checked(m_Build.mandarinId) ? 1 : 0;
    m_bDialect = Checked(m_Build.dialectId) ? 1 : 0;
    if (m_bMandarin == 0 && m_bDialect == 0 && m_Build.voiceFallback) {
      const bool mandarin = m_Build.fallbackToMandarin;
      (mandarin ? m_bMandarin : m_bDialect) = 1;
      CheckDlgButton(mandarin ? m_Build.mandarinId : m_Build.dialectId, BST_CHECKED);
    }
  } else {
    m_bLocalism = 0;
    m_bMandarin = 0;
    m_bDialect = 0;
  }
  COptionDialogBase::OnOK();
}

}  // namespace mahjong
