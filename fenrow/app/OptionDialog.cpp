/*
 * Builds the option dialog's template in code, with the radio and group box ids taken from the
 * layout, and moves the settings between members and controls. The constructor registers the
 * template, OnInitDialog ticks the controls from the members, and OnOK reads them back, so the
 * members must be filled before the dialog opens.
 */
#include "fenrow/app/OptionDialog.h"

#include <array>
#include <map>
#include <mutex>

namespace fenrow {

namespace {

// Item order matters: WS_GROUP on the first radio opens a group that runs to the next WS_GROUP, on
// the notice box, so the two dialect radios exclude each other.
DialogTemplate MakeTemplate(const OptionLayout& ids) {
  return {IDD_OPTION,
          WS_POPUP | WS_CAPTION | DS_MODALFRAME,
          0, 0, 180, 150, "", "宋体", 9,
          {
              {IDOK, "button", BS_DEFPUSHBUTTON | WS_TABSTOP, 30, 125, 50, 16, "确定"},
              {IDCANCEL, "button", BS_PUSHBUTTON | WS_TABSTOP, 100, 125, 50, 16, "取消"},
              {1004, "button", BS_GROUPBOX, 8, 25, 164, 30, "声音选项"},
              {IDC_SOUND_EFFECT, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 16, 37, 70, 12, "声音效果"},
              {IDC_BACK_MUSIC, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 96, 37, 70, 12, "背景音乐"},
              {ids.nDialectGroup, "button", BS_GROUPBOX, 8, 58, 164, 30, "语言选项"},
              {ids.nNativeRadio, "button", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 16, 70, 70, 12,
               "Tarnholm方言"},
              {ids.nQuillbyRadio, "button", BS_AUTORADIOBUTTON, 96, 70, 70, 12, "Quillby方言"},
              {ids.nOtherGroup, "button", BS_GROUPBOX, 8, 91, 164, 30, "其他选项"},
              {IDC_RECEIVE_NOTICE, "button", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 16, 103, 70, 12, "接收公告"},
          }};
}

// Registers dialog 175 with the layout's ids. The toolkit keeps the template
// it is given, so each one made lives as long as the program.
void RegisterTemplate(const OptionLayout& ids) {
  static std::mutex mutex;
  // Map nodes don't move on insertion, so pointers already registered stay valid when another
  // layout adds an entry.
  static std::map<std::array<int, 4>, DialogTemplate> made;
  std::lock_guard<std::mutex> lock(mutex);
  const std::array<int, 4> key = {ids.nNativeRadio, ids.nQuillbyRadio, ids.nDialectGroup, ids.nOtherGroup};
  auto it = made.find(key);
  if (it == made.end()) it = made.emplace(key, MakeTemplate(ids)).first;
  // Runs for a reused template too, so the layout constructed last is the one registered last.
  RegisterDialogTemplate(&it->second);
}

}  // namespace

COptionDialog::COptionDialog(const OptionLayout& layout, CWnd* parent)
    : common::COptionDialogBase(IDD_OPTION, parent), m_Layout(layout) {
  RegisterTemplate(layout);
}

BOOL COptionDialog::OnInitDialog() {
  common::COptionDialogBase::OnInitDialog();
  if (m_bEnableSound == 1) CheckDlgButton(IDC_SOUND_EFFECT, BST_CHECKED);
  // Any value but 1 selects the second radio, so one is always checked.
  CheckDlgButton(m_nNativeVoice == 1 ? m_Layout.nNativeRadio : m_Layout.nQuillbyRadio, BST_CHECKED);
  if (m_bReceiveNotice == 1) CheckDlgButton(IDC_RECEIVE_NOTICE, BST_CHECKED);
  // Any nonzero value ticks the box, and OnOK stores it back as 1: 5 becomes 1.
  if (m_nBackMusic != 0) CheckDlgButton(IDC_BACK_MUSIC, BST_CHECKED);
  return TRUE;
}

void COptionDialog::OnOK() {
  // The controls are read before the base OnOK, which closes the dialog.
  m_bEnableSound = IsDlgButtonChecked(IDC_SOUND_EFFECT) == BST_CHECKED ? 1 : 0;
  m_nNativeVoice = IsDlgButtonChecked(m_Layout.nNativeRadio) == BST_CHECKED ? 1 : 0;
  kDialectOption.Write(m_nNativeVoice);
  m_bReceiveNotice = IsDlgButtonChecked(IDC_RECEIVE_NOTICE) == BST_CHECKED ? 1 : 0;
  m_nBackMusic = IsDlgButtonChecked(IDC_BACK_MUSIC) == BST_CHECKED ? 1 : 0;
  common::COptionDialogBase::OnOK();
}

}  // namespace fenrow
