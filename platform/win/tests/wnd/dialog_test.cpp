// Dialogs from templates, modal answers from the test, message boxes, and
// the controls a dialog holds.

#include <cstdio>
#include <fstream>
#include <functional>

#include "Fixture.h"
#include "win/afxcmn.h"
#include "win/afxdlgs.h"

namespace {

enum {
  IDD_OPTION = 3000,
  IDC_SOUND = 3001,
  IDC_FAST = 3002,
  IDC_SLOW = 3003,
  IDC_NAME = 3004,
  IDC_SPEED = 3005,
  IDC_GROUP = 3006
};

// Positions and sizes are in dialog units, which scale with the font given here. WS_GROUP on the
// Fast button starts the radio group and WS_GROUP on the edit box ends it. The tests register this
// object's address, so it has to outlive the dialogs made from it.
const DialogTemplate kOption{
    IDD_OPTION,
    WS_POPUP | WS_CAPTION | DS_MODALFRAME,
    0, 0, 160, 100,
    "Options",
    "宋体",
    9,
    {
        // First in the template, so on top of the controls it frames: it takes no clicks.
        {IDC_GROUP, "BUTTON", BS_GROUPBOX, 5, 5, 150, 65, "General"},
        {IDC_SOUND, "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 10, 80, 10, "Sound"},
        {IDC_FAST, "BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 10, 25, 60, 10, "Fast"},
        {IDC_SLOW, "BUTTON", BS_AUTORADIOBUTTON, 80, 25, 60, 10, "Slow"},
        {IDC_NAME, "EDIT", ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, 10, 40, 100, 12, ""},
        {IDC_SPEED, "COMBOBOX", CBS_DROPDOWNLIST, 10, 56, 100, 12, ""},
        {IDOK, "BUTTON", BS_DEFPUSHBUTTON, 20, 80, 50, 14, "OK"},
        {IDCANCEL, "BUTTON", BS_PUSHBUTTON, 90, 80, 50, 14, "Cancel"},
    },
};

// The plain members hold the values behind the controls: DoDataExchange copies them into the
// controls when the dialog opens, and back when it closes with OK.
class COptionDialog : public CDialog {
 public:
  explicit COptionDialog(CWnd* parent = nullptr) : CDialog(IDD_OPTION, parent) {}
  int sound = 1;
  int speed = 1;  // 0 fast, 1 slow
  CString name = "player";
  int level = 2;
  CComboBox combo;
  BOOL OnInitDialog() override {
    // The base call runs the data exchange, which attaches combo, so the list can be filled only
    // after it. The level was exchanged while the list was still empty, hence the selection below.
    CDialog::OnInitDialog();
    for (const char* s : {"easy", "normal", "hard"}) combo.AddString(s);
    combo.SetCurSel(level);
    return TRUE;
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, IDC_SPEED, combo);
    DDX_Check(dx, IDC_SOUND, sound);
    // Names the first button of the group; the value counts from there, so 1 is IDC_SLOW.
    DDX_Radio(dx, IDC_FAST, speed);
    DDX_Text(dx, IDC_NAME, name);
    DDX_CBIndex(dx, IDC_SPEED, level);
  }
};

class Dialogs : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    RegisterDialogTemplate(&kOption);
  }
};

// Where a control is, in the dialog's client coordinates.
CPoint Centre(HWND dialog, int id) {
  CRect r;
  ::GetWindowRect(::GetDlgItem(dialog, id), &r);
  CPoint p = r.CenterPoint();
  ::ScreenToClient(dialog, &p);
  return p;
}

TEST_F(Dialogs, ModalDialogTakesTheTestsInputAndAnswer) {
  CWnd main;
  CreateTopLevel(main, 800, 600);
  COptionDialog dlg(&main);
  bool ownerEnabled = true;
  // Registered before DoModal, which does not return until the dialog ends; the function then runs
  // on the open dialog, and its result becomes DoModal's.
  host->AnswerNextModal([&](HWND h) {
    ownerEnabled = main.IsWindowEnabled();
    EXPECT_EQ(IsDlgButtonChecked(h, IDC_SOUND), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(h, IDC_SLOW), BST_CHECKED);
    host->Click(h, Centre(h, IDC_SOUND).x, Centre(h, IDC_SOUND).y);
    CPoint fast = Centre(h, IDC_FAST);
    host->Click(h, fast.x, fast.y);
    CPoint edit = Centre(h, IDC_NAME);
    host->Click(h, edit.x, edit.y);
    // The caret is behind the text after the click: "player" loses two letters, gains "ab", and is
    // saved as "playab".
    host->Type(h, "\b\b");
    host->Type(h, "ab");
    CPoint combo = Centre(h, IDC_SPEED);
    host->Click(h, combo.x, combo.y);  // the plain combo steps to the next item
    return IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // The owner is disabled while the dialog is open, and enabled again by the time DoModal returns.
  EXPECT_FALSE(ownerEnabled);
  EXPECT_TRUE(main.IsWindowEnabled());
  EXPECT_EQ(dlg.sound, 0);
  EXPECT_EQ(dlg.speed, 0);
  EXPECT_EQ(dlg.name, "playab");
  // Level 2 was the last of three items, so one step wrapped round to 0.
  EXPECT_EQ(dlg.level, 0);
  EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(Dialogs, UnansweredModalIsCancelledAndKeysEndIt) {
  COptionDialog dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.sound, 1);  // nothing saved on cancel

  host->AnswerNextModal([&](HWND h) {
    // Enter presses the default button, which ends the dialog; the returned 0 gives no answer of
    // its own.
    host->Key(h, VK_RETURN);
    return 0;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);

  host->AnswerNextModal([&](HWND h) {
    host->CloseBox(h);
    return 0;
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);

  host->AnswerNextModal(77);
  EXPECT_EQ(dlg.DoModal(), 77);

  // No template has this id, so the dialog cannot be created and DoModal gives -1.
  CDialog missing(4242u);
  EXPECT_EQ(missing.DoModal(), -1);
}

TEST_F(Dialogs, MessageBoxesAreAnsweredByTheTestOrTakeTheirDefault) {
  // The answer serves one box. The later ones take their default button: the second of yes/no is
  // No, the first of OK/Cancel is OK, the third of abort/retry/ignore is Ignore.
  host->AnswerNextMessageBox(IDNO);
  EXPECT_EQ(AfxMessageBox("Leave the table?", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(::MessageBox(nullptr, "Leave?", "Game", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(::MessageBox(nullptr, "Leave?", "Game", MB_OKCANCEL), IDOK);
  EXPECT_EQ(::MessageBox(nullptr, "Go on?", "Game", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3), IDIGNORE);
  // Boxes are recorded in order, whether or not an answer was waiting.
  ASSERT_EQ(host->MessageBoxes().size(), 4u);
  EXPECT_EQ(host->MessageBoxes()[1].caption, "Game");
  EXPECT_EQ(host->MessageBoxes()[0].text, "Leave the table?");
  EXPECT_EQ(host->MessageBoxes()[0].type, MB_YESNO | MB_ICONQUESTION);
}

// A window whose timer acts on the modal dialog open at the time.
class CActor : public CWnd {
 public:
  std::function<void(HWND)> act;
  void OnTimer(UINT_PTR id) override {
    // Stopped first, so that act runs once: a timer left on would fire again for as long as the
    // dialog stays open.
    KillTimer(id);
    if (act) act(wnd::ActiveModalDialog());
  }
};

void CountModalEnd(void* context, HWND) { ++*static_cast<int*>(context); }

TEST_F(Dialogs, MessageBoxNobodyAnsweredIsTheToolkitsOwnDialog) {
  CActor owner;
  CreateTopLevel(owner, 800, 600, 300, 200);
  // Keeps the host from answering by itself, so each box below is a real dialog with its own loop,
  // and the input has to come from inside that loop.
  host->SetLeaveModalsOpen(true);
  int ended = 0;
  wnd::AddModalEndObserver(&CountModalEnd, &ended);
  // vk is captured by value, since the returned function outlives this call.
  auto key = [&](UINT vk) { return [this, vk](HWND box) { host->Key(box, vk); }; };
  struct Case {
    const char* name;
    UINT type;
    std::function<void(HWND)> input;
    int answer;
  } cases[] = {
      {"Enter: the default", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, key(VK_RETURN), IDIGNORE},
      {"Esc: Cancel", MB_YESNOCANCEL | MB_ICONWARNING, key(VK_ESCAPE), IDCANCEL},
      {"Esc on OK alone", MB_OK | MB_ICONERROR, key(VK_ESCAPE), IDOK},
      {"the close box", MB_RETRYCANCEL, [this](HWND box) { host->CloseBox(box); }, IDCANCEL},
      {"Esc does nothing on yes/no; unanswered, the default", MB_YESNO | MB_DEFBUTTON2, key(VK_ESCAPE), IDNO},
  };
  for (const Case& c : cases) {
    owner.act = c.input;
    // Set before the box opens, because MessageBox blocks; the timer fires inside its loop and
    // passes the open box to act.
    owner.SetTimer(1, 10);
    EXPECT_EQ(::MessageBox(owner.m_hWnd, "Go on?", "Game", c.type), c.answer) << c.name;
  }
  EXPECT_EQ(ended, 5);

  // A long text wraps, the box is sized to it and centred on the owner, and
  // a click on a button ends it; its loop returns to the caller after that.
  const std::string text = std::string(6, 'x') + " " +
                           "游戏正在进行中，现在离开将会中断本局。游戏正在进行中，现在离开将会中断本局。确定要离开吗？";
  // Copied out while the box is open, as its windows are gone once MessageBox returns.
  CRect box, words, yes, no;
  bool ownerEnabled = true, endingBefore = true, endingAfter = false;
  int endedInside = -1;
  owner.act = [&](HWND h) {
    ownerEnabled = owner.IsWindowEnabled();
    ::GetWindowRect(h, &box);
    ::GetWindowRect(::GetDlgItem(h, 0xFFFF), &words);
    ::GetWindowRect(::GetDlgItem(h, IDYES), &yes);
    ::GetWindowRect(::GetDlgItem(h, IDNO), &no);
    const gdi::Surface* picture = wnd::PaintedSurface(h);
    ASSERT_NE(picture, nullptr);
    int ink = 0;
    // Window positions are on the screen and the picture starts at the box's corner, so the corner
    // is taken off.
    for (int y = words.top - box.top; y < words.bottom - box.top; ++y)
      for (int x = words.left - box.left; x < words.right - box.left; ++x) {
        const COLORREF c = gdi::ColorrefFromPixel(picture->At(x, y));
        ink += GetRValue(c) < 96 && GetGValue(c) < 96 && GetBValue(c) < 96;
      }
    EXPECT_GT(ink, 100) << "the text is drawn";
    endingBefore = wnd::ModalDialogEnding();
    host->Click(h, no.CenterPoint().x - box.left, no.CenterPoint().y - box.top);
    // The click marks the dialog as ending at once, but this timer still runs inside its loop, so
    // the observer has not been told and ended is still 5.
    endingAfter = wnd::ModalDialogEnding();
    endedInside = ended;
  };
  owner.SetTimer(1, 10);
  EXPECT_EQ(::MessageBox(owner.m_hWnd, text.c_str(), "离开游戏", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_FALSE(ownerEnabled);
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_GE(words.Height(), 2 * 12) << "wrapped";
  EXPECT_LE(words.Width(), 422);
  EXPECT_LE(words.left + 16, box.right);
  EXPECT_LT(words.bottom, yes.top);
  EXPECT_LT(yes.right, no.left);
  EXPECT_LE(no.bottom, box.bottom);
  // The owner's centre: 300 + 800 / 2 = 700 across and 200 + 600 / 2 = 500 down.
  EXPECT_NEAR(box.CenterPoint().x, 300 + 400, 1);
  EXPECT_NEAR(box.CenterPoint().y, 200 + 300, 1);
  EXPECT_FALSE(endingBefore);
  EXPECT_TRUE(endingAfter);
  EXPECT_EQ(endedInside, 5) << "reported once its loop has returned";
  EXPECT_EQ(ended, 6);
  EXPECT_EQ(wnd::ActiveModalDialog(), nullptr);
  // The observer holds the address of a local, so it must go before the test returns. The same
  // function and context name it.
  wnd::RemoveModalEndObserver(&CountModalEnd, &ended);
}

TEST_F(Dialogs, ModelessDialogAndControls) {
  COptionDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_OPTION));
  EXPECT_FALSE(dlg.IsWindowVisible());  // the template has no WS_VISIBLE
  dlg.ShowWindow(SW_SHOW);
  CRect r;
  dlg.GetClientRect(&r);
  // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
  // height, rounded: 160 units give 280 pixels, and 100 units give 187.5, taken up to 188.
  EXPECT_EQ(r.Width(), (160 * 7 + 2) / 4);  // 9 pt: 7 x 15 base units
  EXPECT_EQ(r.Height(), (100 * 15 + 4) / 8);

  // A two-state box takes "indeterminate" as off; a three-state one keeps it.
  dlg.CheckDlgButton(IDC_SOUND, BST_INDETERMINATE);
  int value = -1;
  // TRUE is the saving direction, from the control to value; the -1 above shows that value was
  // written.
  CDataExchange save(&dlg, TRUE);
  DDX_Check(&save, IDC_SOUND, value);
  EXPECT_EQ(value, BST_UNCHECKED);
  CButton three;
  ASSERT_TRUE(three.Create("3", WS_CHILD | BS_AUTO3STATE, CRect(0, 0, 10, 10), &dlg, 98));
  three.SetCheck(BST_INDETERMINATE);
  EXPECT_EQ(three.GetCheck(), BST_INDETERMINATE);
  three.SetCheck(BST_CHECKED);
  EXPECT_EQ(dlg.IsDlgButtonChecked(98), BST_CHECKED);

  dlg.combo.SetItemData(1, 0xBEEF);
  EXPECT_EQ(dlg.combo.GetItemData(1), 0xBEEFu);
  // The search starts at the top and ignores case.
  EXPECT_EQ(dlg.combo.FindStringExact(-1, "HARD"), 2);
  CString text;
  dlg.combo.GetLBText(1, text);
  EXPECT_EQ(text, "normal");
  EXPECT_EQ(dlg.combo.GetItemData(9), static_cast<DWORD_PTR>(CB_ERR));

  CEdit* edit = static_cast<CEdit*>(dlg.GetDlgItem(IDC_NAME));
  edit->LimitText(3);
  edit->SetWindowText("");
  edit->SetFocus();
  // Typing goes to the control with the focus, and characters past the limit are dropped.
  host->Type(dlg, "abcdef");
  edit->GetWindowText(text);
  EXPECT_EQ(text, "abc");

  CRichEditCtrl chat;
  ASSERT_TRUE(chat.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 50), &dlg, 99));
  chat.AppendLine("one", RGB(255, 0, 0));
  chat.AppendLine("two", RGB(0, 0, 255));
  auto runs = chat.GetRuns();
  // One run per appended line, in its own colour, with the line ending added by AppendLine.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].text, "two\r\n");
  EXPECT_EQ(runs[1].colour, RGB(0, 0, 255));
  chat.CleanText();
  EXPECT_TRUE(chat.GetRuns().empty());
  // A modeless dialog has no loop to end it, so it is closed here, while the C++ objects of its
  // children still exist.
  dlg.DestroyWindow();
}

TEST_F(Dialogs, FileAndColourDialogsTakeTheTestsAnswer) {
  CFileDialog save(FALSE, "rec", nullptr, OFN_OVERWRITEPROMPT, "Records|*.rec||");
  EXPECT_EQ(save.DoModal(), IDCANCEL);
  // The name has no extension, so the default one, rec, is added.
  host->AnswerNextFileDialog("/tmp/hand");
  ASSERT_EQ(save.DoModal(), IDOK);
  EXPECT_EQ(save.GetPathName(), "/tmp/hand.rec");
  EXPECT_EQ(save.GetFileName(), "hand.rec");
  EXPECT_EQ(host->Log().back(), "file filter: Records|*.rec||");
  // Over an existing file: asked first, and no cancels.
  const std::string existing = testing::TempDir() + "dialog_test_existing.rec";
  { std::ofstream(existing) << "kept"; }
  // Both answers are lined up first: the file name for the dialog, then the reply to the question
  // it raises.
  host->AnswerNextFileDialog(existing);
  host->AnswerNextMessageBox(IDNO);
  EXPECT_EQ(save.DoModal(), IDCANCEL);
  ASSERT_FALSE(host->MessageBoxes().empty());
  EXPECT_NE(host->MessageBoxes().back().text.find("已存在"), std::string::npos);
  host->AnswerNextFileDialog(existing);
  host->AnswerNextMessageBox(IDYES);
  EXPECT_EQ(save.DoModal(), IDOK);
  CFileDialog open(TRUE, "rec", nullptr, OFN_OVERWRITEPROMPT);  // opening never asks
  const std::size_t boxes = host->MessageBoxes().size();
  host->AnswerNextFileDialog(existing);
  EXPECT_EQ(open.DoModal(), IDOK);
  EXPECT_EQ(host->MessageBoxes().size(), boxes);
  std::remove(existing.c_str());

  CColorDialog colour(RGB(1, 2, 3), CC_FULLOPEN);
  // Without an answer the dialog cancels and keeps the starting colour.
  EXPECT_EQ(colour.DoModal(), IDCANCEL);
  EXPECT_EQ(colour.GetColor(), RGB(1, 2, 3));
  host->AnswerNextColorDialog(RGB(9, 8, 7));
  EXPECT_EQ(colour.DoModal(), IDOK);
  EXPECT_EQ(colour.GetColor(), RGB(9, 8, 7));
}

}  // namespace
