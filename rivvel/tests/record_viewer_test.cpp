/*
 * Drives the record viewer window as a user would: button clicks, list choices and prepared
 * answers to file dialogs, followed by checks on the board, the list and the button states. A
 * table's rules object supplies the game, and the viewer moves through it by applying and undoing
 * steps in a rules object of its own. Its position is the number of steps applied, so list line n
 * corresponds to position n + 1. File tests build good and damaged records with the record writer.
 * The final test needs no window and replays a single capture directly on the rules.
 */
#include "rivvel/controls/RecordViewer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "rivvel/rules/RecordFile.h"
#include "rivvel/tests/Fixture.h"

namespace rivvel::test {
namespace {

class RecordViewerTest : public ControlsTest {
 protected:
  void SetUp() override {
    // The base fixture goes first here and last in TearDown, as its main window is the viewer's
    // parent.
    ControlsTest::SetUp();
    // The trailing slash lets the tests append a file name by plain concatenation.
    dir = testing::TempDir() + "rivvel_viewer_" + testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    std::filesystem::create_directories(dir);
    table.InitLineTables();
  }
  void TearDown() override {
    // A test that stopped before creating the window has no handle, hence the check. The window
    // goes before the directory and the parent.
    if (viewer.GetSafeHwnd()) viewer.DestroyWindow();
    std::filesystem::remove_all(dir);
    ControlsTest::TearDown();
  }
  // Black (0,0) (3,0) (6,0) make a mill on the top line; white (1,1) (1,3);
  // black takes (1,1).
  void PlayTableGame() {
    // Makes six steps, five placings and a capture, and later positions are counted from that.
    // ASSERT leaves just this helper on failure, not the calling test.
    ASSERT_NE(table.PlacePiece(0, 0, kColorBlack), 0);
    ASSERT_NE(table.PlacePiece(1, 1, kColorWhite), 0);
    ASSERT_NE(table.PlacePiece(3, 0, kColorBlack), 0);
    ASSERT_NE(table.PlacePiece(1, 3, kColorWhite), 0);
    ASSERT_NE(table.PlacePiece(6, 0, kColorBlack), 0);
    ASSERT_TRUE(table.CapturePiece(1, 1, kColorBlack));
  }
  void Open() {
    // The rules are set before the window is created, because the viewer is expected to show the
    // table's game as soon as it opens.
    viewer.SetTableRules(&table);
    ASSERT_TRUE(viewer.Create(CRecordViewer::IDD, &main));
    viewer.ShowWindow(SW_SHOW);
  }
  void Press(UINT id) {
    CWnd* button = viewer.GetDlgItem(id);
    ASSERT_NE(button, nullptr);
    // The click goes through the host at a point inside the button, and Pump follows so that the
    // expectations after a press see its outcome.
    host->Click(*button, 5, 5);
    host->Pump();
  }
  bool Enabled(UINT id) { return viewer.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  // Yields an empty text when no box has been shown, as calling back() on an empty list is
  // undefined.
  std::string LastBoxText() const { return host->MessageBoxes().empty() ? "" : host->MessageBoxes().back().text; }

  std::string dir;
  CGameRules table;
  // Declared after the table, so it is destroyed first and its pointer to the table's rules does
  // not outlive them.
  CRecordViewer viewer;
};

TEST_F(RecordViewerTest, OpensAtTheEndOfTheTablesGameWithItsSteps) {
  PlayTableGame();
  Open();
  CString title;
  viewer.GetWindowText(title);
  EXPECT_STREQ(title, "Rivvel棋谱：");
  EXPECT_EQ(viewer.Position(), 6u);
  EXPECT_EQ(viewer.StepList().GetCount(), 6);
  CString line;
  viewer.StepList().GetText(0, line);
  // The list counts coordinates from 1 while the rules count from 0: black's (0, 0) reads 1，1 and
  // white's (1, 3) reads 2，4.
  EXPECT_STREQ(line, "黑 [ 1，1 ]");
  viewer.StepList().GetText(3, line);
  EXPECT_STREQ(line, "白 [ 2，4 ]");
  // With six steps applied, the selected line is the last step made, at index 5.
  EXPECT_EQ(viewer.StepList().GetCurSel(), 5);
  EXPECT_EQ(viewer.Board().Cell(6, 0), kColorBlack);
  EXPECT_EQ(viewer.Board().Cell(1, 1), 0);
  EXPECT_EQ(viewer.Board().CaptureMark(1, 1), kCaptureMark);
  EXPECT_TRUE(Enabled(CRecordViewer::IDC_TO_START));
  EXPECT_TRUE(Enabled(CRecordViewer::IDC_BACK));
  EXPECT_FALSE(Enabled(CRecordViewer::IDC_FORWARD));
  EXPECT_FALSE(Enabled(CRecordViewer::IDC_TO_END));
  // Board at (27, 29), the eight buttons inside the window.
  CRect board, rc;
  viewer.Board().GetWindowRect(&board);
  // GetWindowRect gives screen coordinates, which have to be converted before they can be compared
  // with positions in the viewer.
  viewer.ScreenToClient(&board);
  EXPECT_EQ(board.TopLeft(), CPoint(27, 29));
  viewer.GetClientRect(&rc);
  for (UINT id : {CRecordViewer::IDC_OPEN, UINT{IDCANCEL}}) {
    CRect button;
    viewer.GetDlgItem(id)->GetWindowRect(&button);
    viewer.ScreenToClient(&button);
    // A rectangle's right and bottom edges lie just outside it. PtInRect therefore suits the top
    // left corner, while the other two edges may equal those of the client area.
    EXPECT_TRUE(rc.PtInRect(button.TopLeft()) && button.right <= rc.right && button.bottom <= rc.bottom);
    EXPECT_GE(button.top, board.bottom);
  }
}

TEST_F(RecordViewerTest, AnEmptyGameShowsAnEmptyBoardWithNavigationOff) {
  Open();
  EXPECT_EQ(viewer.Position(), 0u);
  EXPECT_EQ(viewer.StepList().GetCount(), 0);
  for (UINT id : {CRecordViewer::IDC_TO_START, CRecordViewer::IDC_BACK, CRecordViewer::IDC_FORWARD,
                  CRecordViewer::IDC_TO_END})
    EXPECT_FALSE(Enabled(id)) << id;
  for (BYTE x = 0; x < 7; ++x)
    for (BYTE y = 0; y < 7; ++y) EXPECT_EQ(viewer.Board().Cell(x, y), 0);
}

TEST_F(RecordViewerTest, StepsBackAndForthOverACaptureAndByTheList) {
  PlayTableGame();
  Open();
  Press(CRecordViewer::IDC_BACK);  // the capture undone: the piece is back, its mark gone
  EXPECT_EQ(viewer.Position(), 5u);
  EXPECT_EQ(viewer.Board().Cell(1, 1), kColorWhite);
  EXPECT_EQ(viewer.Board().CaptureMark(1, 1), 0);
  // With the capture undone, the last move is the placing before it, at (6, 0).
  EXPECT_EQ(viewer.Board().LastMove().x, 6);
  Press(CRecordViewer::IDC_FORWARD);
  EXPECT_EQ(viewer.Board().Cell(1, 1), 0);
  EXPECT_EQ(viewer.Board().CaptureMark(1, 1), kCaptureMark);
  Press(CRecordViewer::IDC_TO_START);
  EXPECT_EQ(viewer.Position(), 0u);
  EXPECT_EQ(viewer.Board().Cell(0, 0), 0);
  // At the start no step has been made, so no line is selected and the list reports -1.
  EXPECT_EQ(viewer.StepList().GetCurSel(), -1);
  // Line 3 chosen: four steps applied; then line 1: two undone.
  viewer.StepList().SetCurSel(3);
  viewer.SendMessage(WM_COMMAND, MAKEWPARAM(CRecordViewer::IDC_STEPS, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(viewer.StepList().GetSafeHwnd()));
  EXPECT_EQ(viewer.Position(), 4u);
  EXPECT_EQ(viewer.Rules().GetHistory().size(), 4u);
  EXPECT_EQ(viewer.Board().Cell(1, 3), kColorWhite);
  viewer.StepList().SetCurSel(1);
  // Calls the handler directly this time. Going from position 4 to 2 undoes white's (1, 3) and
  // black's (3, 0) but leaves white's (1, 1) in place.
  viewer.OnStepSelected();
  EXPECT_EQ(viewer.Position(), 2u);
  EXPECT_EQ(viewer.Board().Cell(1, 3), 0);
  EXPECT_EQ(viewer.Board().Cell(1, 1), kColorWhite);
  Press(CRecordViewer::IDC_TO_END);
  EXPECT_EQ(viewer.Position(), 6u);
}

TEST_F(RecordViewerTest, SavesOnlyTheShownStepsAndLoadsAFileFromAnEmptyBoard) {
  PlayTableGame();
  Open();
  // Two steps back from six leave four placings; the capture that follows them in the game must
  // not reach the file.
  Press(CRecordViewer::IDC_BACK);
  Press(CRecordViewer::IDC_BACK);
  const std::string path = dir + "four";
  // The answer has to be queued before the press, as the dialog opens while the click is handled.
  // The name has no extension, and the save is expected to add .GBM.
  host->AnswerNextFileDialog(path);
  Press(CRecordViewer::IDC_SAVE);
  std::vector<tagStepRecord> saved;
  ASSERT_EQ(ReadRecordFile(path + ".GBM", saved), RecordError::None);
  ASSERT_EQ(saved.size(), 4u);
  EXPECT_EQ(std::memcmp(saved.data(), table.GetHistory().data(), 4 * sizeof(tagStepRecord)), 0);
  EXPECT_EQ(host->Log().back(), std::string("file filter: ") + kRecordFilter);

  // Moves to position 6 first, so that the reset to 0 after loading is a visible change. A loaded
  // game starts on an empty board, unlike the table's game, which opens at its end.
  Press(CRecordViewer::IDC_TO_END);
  host->AnswerNextFileDialog(path + ".GBM");
  Press(CRecordViewer::IDC_OPEN);
  EXPECT_EQ(viewer.StepCount(), 4u);
  EXPECT_EQ(viewer.Position(), 0u);
  EXPECT_EQ(viewer.Board().Cell(0, 0), 0);
  EXPECT_FALSE(Enabled(CRecordViewer::IDC_BACK));
  EXPECT_TRUE(Enabled(CRecordViewer::IDC_TO_END));
  Press(CRecordViewer::IDC_TABLE_GAME);  // the table's game again, at its end
  EXPECT_EQ(viewer.Position(), 6u);
}

TEST_F(RecordViewerTest, FileErrorsShowTheirTextAndKeepTheView) {
  PlayTableGame();
  Open();
  const std::vector<uint8_t> good = BuildRecord(table.GetHistory(), 0);
  // Byte 0 belongs to the version, and one extra byte breaks the match between step count and
  // length. Nine bytes are too few for the header.
  std::vector<uint8_t> version1 = good;
  version1[0] = 1;
  std::vector<uint8_t> tooLong = good;
  tooLong.push_back(0);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* text;
  } const cases[] = {
      {"short.GBM", std::vector<uint8_t>(9, 0), "棋谱文件格式错误，棋谱打开失败！"},
      {"version.GBM", version1, "棋谱文件版本错误，棋谱打开失败！"},
      {"long.GBM", tooLong, "棋谱文件长度错误，棋谱打开失败！"},
  };
  for (const Case& c : cases) {
    host->AnswerNextFileDialog(WriteFile(c.name, c.bytes));
    Press(CRecordViewer::IDC_OPEN);
    EXPECT_EQ(LastBoxText(), c.text) << c.name;
    // The box type combines several flags, so the icon bits are masked out before the comparison.
    EXPECT_EQ(host->MessageBoxes().back().type & MB_ICONERROR, MB_ICONERROR);
    // A refused file must leave both the loaded steps and the shown position as they were, and
    // each pass of the loop relies on the previous one having done so.
    EXPECT_EQ(viewer.StepCount(), 6u) << c.name;
    EXPECT_EQ(viewer.Position(), 6u) << c.name;
  }
  host->AnswerNextFileDialog(dir + "missing.GBM");
  Press(CRecordViewer::IDC_OPEN);
  EXPECT_EQ(LastBoxText(), "无法打开文件，棋谱打开失败！");
  // A file that cannot be created: its box, and nothing written.
  const std::string blocked = dir + "no/such/folder/game.GBM";
  host->AnswerNextFileDialog(blocked);
  Press(CRecordViewer::IDC_SAVE);
  EXPECT_EQ(LastBoxText(), "无法创建文件，棋谱保存失败！");
  EXPECT_FALSE(std::filesystem::exists(blocked));
}

TEST_F(RecordViewerTest, AStepTheRulesRefuseEndsTheReplayThere) {
  // Well formed, so the reader lets it through: the same point placed twice.
  ASSERT_NE(table.PlacePiece(0, 0, kColorBlack), 0);
  std::vector<tagStepRecord> steps = table.GetHistory();
  // Changing the colour keeps the record valid for the file reader, which checks fields one step
  // at a time. That the point is already taken shows up during replay, when the rules apply the
  // step to a board.
  tagStepRecord again = steps[0];
  again.cbColor = kColorWhite;
  steps.push_back(again);
  // The steps were copied earlier, so this placing reaches them through the push_back below. It
  // would be legal by itself, but it comes after the refused step.
  table.PlacePiece(6, 6, kColorWhite);
  steps.push_back(table.GetHistory().back());
  Open();
  host->AnswerNextFileDialog(WriteFile("twice.GBM", BuildRecord(steps, 0)));
  Press(CRecordViewer::IDC_OPEN);
  // StepCount covers the whole file, while PlayableCount stops before the first step that the
  // rules refuse: 3 against 1.
  EXPECT_EQ(viewer.StepCount(), 3u);
  EXPECT_EQ(viewer.PlayableCount(), 1u);
  Press(CRecordViewer::IDC_TO_END);
  EXPECT_EQ(viewer.Position(), 1u);
  EXPECT_FALSE(Enabled(CRecordViewer::IDC_FORWARD));
  viewer.StepList().SetCurSel(2);
  viewer.OnStepSelected();
  EXPECT_EQ(viewer.Position(), 1u);
  Press(CRecordViewer::IDC_BACK);  // undoes the one step made, no more
  EXPECT_EQ(viewer.Position(), 0u);
  EXPECT_TRUE(viewer.Rules().GetHistory().empty());
  EXPECT_EQ(viewer.Board().Cell(0, 0), 0);
}

TEST(RecordReplay, ACaptureReplaysWhateverTheRulesTablesSay) {
  // The rules' tables put white's (1,1) in a mill while (6,6) stands alone:
  // the table would refuse the capture, the replay applies it.
  CGameRules rules;
  rules.InitLineTables();
  rules.PlacePiece(1, 1, kColorWhite);
  rules.PlacePiece(6, 6, kColorWhite);
  LineTable t1, t2;
  uint8_t c1[kLineCount] = {}, c2[kLineCount] = {};
  // Copies both colours' current entries, because SetLineTables takes whole tables while this test
  // means to change just a count. Cells are numbered x * 7 + y.
  for (int cell = 0; cell < kCellCount; ++cell)
    for (int line = 0; line < kLineCount; ++line) {
      t1[cell][line] = rules.GetLineEntry(kColorBlack, cell / 7, cell % 7, line);
      t2[cell][line] = rules.GetLineEntry(kColorWhite, cell / 7, cell % 7, line);
    }
  c2[1] = 3;  // line 1 holds (1,1)
  rules.SetLineTables(t1, t2, c1, c2);
  ASSERT_FALSE(rules.CanCapture(1, 1, kColorBlack));
  tagStepRecord capture{};
  capture.cbPointX = 1;
  capture.cbPointY = 1;
  capture.cbColor = kColorBlack;
  capture.cbKind = STEP_CAPTURE;
  // A record describes what was already accepted at the table, so the replay clears the cell and
  // sets its mark even though CanCapture has just said no.
  EXPECT_TRUE(ApplyRecordStep(rules, capture));
  EXPECT_EQ(rules.GetCellColor(1, 1), 0);
  EXPECT_EQ(rules.GetCaptureMark(1, 1), kCaptureMark);
}

}  // namespace
}  // namespace rivvel::test
