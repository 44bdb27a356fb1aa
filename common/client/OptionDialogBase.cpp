/*
 * Builds the shared option dialog and a ready-made version with two check boxes. The caller sets
 * the sound and music fields before the dialog runs, the boxes are set from them on opening, and
 * OK writes them back for the caller to read. The ready-made dialog has no resource of its own:
 * its constructor registers a template made in memory from the program's ids, which must happen
 * before the dialog is run.
 */
#include "common/client/OptionDialogBase.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <tuple>

namespace common {

COptionDialogBase::COptionDialogBase(UINT templateId, CWnd* parent) : CSkinDialogEx(templateId, parent) {}

void COptionDialogBase::DoDataExchange(CDataExchange* dx) {
  CSkinDialogEx::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btOK);
  DDX_Control(dx, IDCANCEL, m_btCancel);
}

BOOL COptionDialogBase::OnInitDialog() {
  CSkinDialogEx::OnInitDialog();
  SetWindowText("游戏配置");
  m_btOK.LoadDefaultRgnImage(RGB(255, 0, 255));
  m_btCancel.LoadDefaultRgnImage(RGB(255, 0, 255));
  return TRUE;
}

int COptionDialogBase::FillCardSpaces(int comboId, int space) {
  // The limits themselves are accepted: 10 and 25 stay, 9 and 26 become 20. The corrected value is
  // returned even when the list is missing.
  if (space < kMinCardSpace || space > kMaxCardSpace) space = kDefaultCardSpace;
  auto* combo = static_cast<CComboBox*>(GetDlgItem(comboId));
  if (!combo) return space;
  char text[8];
  for (int value = kMinCardSpace; value <= kMaxCardSpace; ++value) {
    std::snprintf(text, sizeof(text), "%2d", value);
    // A sorted list may place the item elsewhere, so the returned index is used for the data and
    // the selection. The list is not cleared first: a second call would add the 16 values again.
    const int item = combo->AddString(text);
    combo->SetItemData(item, static_cast<DWORD_PTR>(value));
    if (value == space) combo->SetCurSel(item);
  }
  return space;
}

int COptionDialogBase::ReadCardSpace(int comboId, int space) {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(comboId));
  if (!combo) return space;
  const int item = combo->GetCurSel();
  // GetCurSel gives a negative value when nothing is selected.
  return item >= 0 ? static_cast<int>(combo->GetItemData(item)) : space;
}

namespace {

DialogTemplate MakeSoundMusicTemplate(const SoundMusicIds& ids) {
  return {ids.dialog,
          WS_POPUP | WS_CAPTION | DS_MODALFRAME,
          0, 0, 180, 90, "", "宋体", 9,
          {
              {IDOK, "button", BS_DEFPUSHBUTTON | WS_TABSTOP, 30, 65, 50, 16, "确定"},
              {IDCANCEL, "button", BS_PUSHBUTTON | WS_TABSTOP, 100, 65, 50, 16, "取消"},
              {ids.soundBox, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 16, 37, 70, 12, "允许声音效果"},
              {ids.musicBox, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 96, 37, 70, 12, "允许背景音乐"},
              // Last, so that it lies under the boxes it frames.
              {ids.groupBox, "button", BS_GROUPBOX, 8, 25, 164, 30, "声音选项"},
          }};
}

// Registers the template of `ids`. The toolkit keeps the template it is
// given, so each one made lives as long as the program.
void RegisterSoundMusicTemplate(const SoundMusicIds& ids) {
  static std::mutex mutex;
  static std::map<std::tuple<UINT, int, int, int>, DialogTemplate> made;
  std::lock_guard<std::mutex> lock(mutex);
  // All four ids form the key, so two dialogs that share a template id but differ in their
  // controls get separate templates.
  const auto key = std::make_tuple(ids.dialog, ids.soundBox, ids.musicBox, ids.groupBox);
  auto it = made.find(key);
  if (it == made.end()) it = made.emplace(key, MakeSoundMusicTemplate(ids)).first;
  // The address stays valid when more templates are added, because a std::map does not move its
  // elements. Registration is repeated for a template already made.
  RegisterDialogTemplate(&it->second);
}

}  // namespace

CSoundMusicDialog::CSoundMusicDialog(const SoundMusicIds& ids, CWnd* parent)
    : COptionDialogBase(ids.dialog, parent), m_Ids(ids) {
  RegisterSoundMusicTemplate(ids);
}

BOOL CSoundMusicDialog::OnInitDialog() {
  COptionDialogBase::OnInitDialog();
  CheckDlgButton(m_Ids.soundBox, m_bEnableSound != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_Ids.musicBox, m_nBackMusic != 0 ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CSoundMusicDialog::OnOK() {
  // The fields are stored before the base class closes the dialog, and Cancel does not come
  // through here. Any nonzero music value shows as checked but returns as 1, so a 5 that went in
  // comes back as 1.
  m_bEnableSound = IsDlgButtonChecked(m_Ids.soundBox) == BST_CHECKED ? 1 : 0;
  m_nBackMusic = IsDlgButtonChecked(m_Ids.musicBox) == BST_CHECKED ? 1 : 0;
  COptionDialogBase::OnOK();
}

}  // namespace common
