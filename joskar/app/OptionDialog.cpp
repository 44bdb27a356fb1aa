/*
 * Moves the game options between the dialog's fields and its controls. OnInitDialog writes the
 * fields into the controls, the click handlers keep the voice boxes consistent while the dialog is
 * open, and OnOK reads the controls back. The caller therefore sets the fields before showing the
 * dialog.
 */
#include "joskar/app/OptionDialog.h"

namespace joskar {

namespace {

const DialogTemplate kOptionTemplate = {
    IDD_OPTION,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    0, 0, 196, 150, "", "宋体", 9,
    {
        {IDC_DEASIL_ORDER, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 20, 28, 80, 12, "顺时针顺序出牌"},
        {IDC_ALLOW_LOOKON, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 110, 28, 70, 12, "允许旁观"},
        {IDC_ENABLE_SOUND, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 20, 46, 80, 12, "允许声音效果"},
        {IDC_BACK_MUSIC, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 110, 46, 70, 12, "允许背景音乐"},
        {IDC_DIALECT, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 30, 64, 60, 12, " 地方话"},
        {IDC_MANDARIN, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 110, 64, 60, 12, " 普通话"},
        {1017, "static", SS_LEFT, 20, 92, 44, 12, "扑克间距为"},
        {IDC_CARD_SPACE, "combobox", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 66, 90, 40, 120, ""},
        {1018, "static", SS_LEFT, 110, 92, 30, 12, "象素"},
        {IDOK, "button", BS_DEFPUSHBUTTON | WS_TABSTOP, 38, 124, 50, 16, "确定"},
        {IDCANCEL, "button", BS_PUSHBUTTON | WS_TABSTOP, 108, 124, 50, 16, "取消"},
        // Last, so that it lies under the boxes it frames.
        {-1, "button", BS_GROUPBOX, 10, 14, 176, 104, "游戏选项"},
    }};

// The comma expression registers the template during static initialisation, so that the id passed
// by the constructor can be resolved later.
const bool kRegistered = (RegisterDialogTemplate(&kOptionTemplate), true);

}  // namespace

COptionDialog::COptionDialog(CWnd* parent) : common::COptionDialogBase(IDD_OPTION, parent) {
  (void)kRegistered;
  // This field is inherited, so it cannot take a default member initialiser as the options
  // declared in this class do.
  m_bEnableSound = 1;
}

const MessageMap* COptionDialog::GetMessageMap() const {
  // Built once, on the first call, starting from the base class's map so that its entries stay in
  // force. Being static, it outlives the returned pointer's use.
  static const MessageMap map = MessageMap(COptionDialogBase::GetMessageMap())
                                    .OnCommand(IDC_ENABLE_SOUND, &COptionDialog::OnSoundClicked)
                                    .OnCommand(IDC_DIALECT, &COptionDialog::OnDialectClicked)
                                    .OnCommand(IDC_MANDARIN, &COptionDialog::OnMandarinClicked);
  return &map;
}

void COptionDialog::EnableVoices(bool enable) {
  for (int id : {IDC_DIALECT, IDC_MANDARIN})
    if (CWnd* box = GetDlgItem(id)) box->EnableWindow(enable);
}

BOOL COptionDialog::OnInitDialog() {
  COptionDialogBase::OnInitDialog();
  Check(IDC_DEASIL_ORDER, m_bDeasilOrder);
  Check(IDC_ALLOW_LOOKON, m_bAllowLookon);
  Check(IDC_ENABLE_SOUND, m_bEnableSound != 0);
  Check(IDC_BACK_MUSIC, m_bBackMusic);
  Check(IDC_DIALECT, m_bDialect);
  // If both voice fields are set, the dialect wins and only its box is ticked.
  Check(IDC_MANDARIN, m_bMandarin && !m_bDialect);
  EnableVoices(m_bEnableSound != 0);
  m_nCardSpace = FillCardSpaces(IDC_CARD_SPACE, m_nCardSpace);
  return TRUE;
}

void COptionDialog::OnSoundClicked() { EnableVoices(Checked(IDC_ENABLE_SOUND)); }

void COptionDialog::OnDialectClicked() {
  // Only a tick clears the other box. Unticking leaves both clear, which is a valid state.
  if (Checked(IDC_DIALECT)) Check(IDC_MANDARIN, false);
}

void COptionDialog::OnMandarinClicked() {
  if (Checked(IDC_MANDARIN)) Check(IDC_DIALECT, false);
}

void COptionDialog::OnOK() {
  m_bDeasilOrder = Checked(IDC_DEASIL_ORDER);
  m_bAllowLookon = Checked(IDC_ALLOW_LOOKON);
  m_bEnableSound = Checked(IDC_ENABLE_SOUND) ? 1 : 0;
  m_bBackMusic = Checked(IDC_BACK_MUSIC);
  // Disabling the voice boxes does not untick them, so the sound flag, read just above, masks
  // them: sound off with the dialect still ticked stores false.
  m_bDialect = m_bEnableSound && Checked(IDC_DIALECT);
  m_bMandarin = m_bEnableSound && Checked(IDC_MANDARIN);
  m_nCardSpace = ReadCardSpace(IDC_CARD_SPACE, m_nCardSpace);
  COptionDialogBase::OnOK();
}

}  // namespace joskar
