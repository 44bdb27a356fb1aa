// The program on the headless host: the window by the screen, the options,
// the record panel's slide, the scene's mouse (columns, drag and drop, the
// right-click discard), what a frame draws (probed on the engine's back
// buffer) and the sound switch.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "hge/client/OptionDialog.h"
#include "pallowe/tests/TableHarness.h"

namespace pallowe {
namespace {

using test::SharedTable;
using test::Table;

// The table outlives the single tests, so it is dropped once after the last of them, while main is
// still running and not during static destruction.
class TableEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { test::DropSharedTable(); }
};
// Registered during static initialisation, before the tests start. The framework owns and deletes
// the object; the pointer exists to give the call a place to run.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TableEnvironment);

// All tests work on one shared table, so each must start from a known state and put back what
// SetUp does not: the screen size, the sound choices, the result display.
class Scene : public ::testing::Test {
 protected:
  void SetUp() override {
    t = &SharedTable();
    t->Seat(false);
    t->Layout(CGameClientDlg::kWidth, CGameClientDlg::kHeight);
    g_GameController.OnStart();
    g_GameController.ResetGameState();
    // Throws away whatever seating and starting sent, so a later TakeRequests returns the test's
    // own requests.
    t->TakeRequests();
  }
  // A countdown left running would reach into the next test, which uses the same table.
  void TearDown() override { t->dlg->KillGameTimer(0); }
  // The player is banker and first: the play phase starts with the player's discard.
  void StartHand(std::initializer_list<BYTE> cards) {
    ASSERT_TRUE(t->Message(SC_GAME_START, test::GameStart(test::kMe, test::kMe, 0, cards)));
    t->TakeRequests();
  }
  Table* t = nullptr;
};

TEST_F(Scene, WindowIs1024By734OnAScreenWiderThan800AndTheViewAloneOtherwise) {
  // A size other than the expected one, and a corner away from 0, so both the resize and the
  // unmoved corner can be seen.
  t->dlg->MoveWindow(10, 10, 900, 700, TRUE);
  t->host.SetScreen(801, 600);
  t->dlg->InitGameClient();
  CRect rect;
  t->dlg->GetWindowRect(&rect);
  EXPECT_EQ(rect.Width(), 1024);
  EXPECT_EQ(rect.Height(), 734);
  EXPECT_EQ(rect.left, 10) << "not moved";

  t->host.SetScreen(800, 600);
  t->dlg->InitGameClient();
  CRect view, client;
  t->dlg->m_GameClientView.GetClientRect(&view);
  t->dlg->GetClientRect(&client);
  EXPECT_EQ(view.Width(), client.Width()) << "the view alone fills the window";
  // The narrow screen's layout must not stay behind for the next test.
  t->dlg->ShowViewControl(false);
  t->host.SetScreen(1920, 1080);
  t->dlg->InitGameClient();
}

TEST_F(Scene, MusicPlaysWithoutAStoredChoiceAndCancelChangesNothing) {
  // Without the file there is no stored choice, which has to count as music on; a stored 0 then
  // turns it off.
  std::filesystem::remove(t->profile);
  t->dlg->InitGameClient();
  EXPECT_TRUE(g_TableScene.GetSound(CTableScene::SOUND_BACKGROUND).IsPlaying()) << "no BgSound: on";
  AfxGetApp()->WriteProfileInt("GameOption", "BgSound", 0);
  t->dlg->InitGameClient();
  EXPECT_FALSE(g_TableScene.GetSound(CTableScene::SOUND_BACKGROUND).IsPlaying());

  AfxGetApp()->WriteProfileInt("GameOption", "BgSound", 1);
  t->dlg->EnableSound(true);
  t->dlg->InitGameClient();
  // The answer is set up beforehand because the dialog blocks until it closes. Both boxes are
  // cleared before Cancel, so any change that gets through would show.
  t->host.AnswerNextModal([](HWND dialog) {
    CheckDlgButton(dialog, hge::IDC_BACK_MUSIC, BST_UNCHECKED);
    CheckDlgButton(dialog, hge::IDC_GAME_SOUND, BST_UNCHECKED);
    return IDCANCEL;
  });
  t->dlg->ShowGameOptions();
  EXPECT_EQ(t->dlg->m_nBackMusic, 1);
  EXPECT_TRUE(t->dlg->IsEnableSound());
  EXPECT_TRUE(g_TableScene.GameSound());
  EXPECT_TRUE(g_TableScene.GetSound(CTableScene::SOUND_BACKGROUND).IsPlaying());
  // The default of 7 is neither choice, so a missing entry cannot pass for a stored 1.
  EXPECT_EQ(AfxGetApp()->GetProfileInt("GameOption", "BgSound", 7), 1);

  t->host.AnswerNextModal([](HWND dialog) {
    CheckDlgButton(dialog, hge::IDC_BACK_MUSIC, BST_UNCHECKED);
    CheckDlgButton(dialog, hge::IDC_GAME_SOUND, BST_UNCHECKED);
    return IDOK;
  });
  t->dlg->ShowGameOptions();
  EXPECT_EQ(t->dlg->m_nBackMusic, 0);
  EXPECT_FALSE(t->dlg->IsEnableSound());
  EXPECT_FALSE(g_TableScene.GameSound());
  EXPECT_FALSE(g_TableScene.GetSound(CTableScene::SOUND_BACKGROUND).IsPlaying());
  EXPECT_EQ(AfxGetApp()->GetProfileInt("GameOption", "BgSound", 7), 0);
  // Music and sound go back on for the tests that follow.
  AfxGetApp()->WriteProfileInt("GameOption", "BgSound", 1);
  t->dlg->EnableSound(true);
  t->dlg->InitGameClient();
}

TEST_F(Scene, SoundSwitchSilencesVoicesAndGameSoundsButNotTheMusic) {
  CTableScene& s = g_TableScene;
  // The music is stopped first, so its playing at the end can only come from the start made while
  // the switch is off.
  s.StartBackgroundMusic(false);
  s.SetGameSound(false);
  s.PlayGameSound(SOUND_START);
  s.PlayCardVoice(1, 0x05);
  s.PlayActionVoice(2, ACTION_PENG);
  s.StartBackgroundMusic(true);
  EXPECT_FALSE(s.GetSound(57).IsPlaying());
  EXPECT_FALSE(s.GetSound(5).IsPlaying());
  EXPECT_FALSE(s.GetSound(52).IsPlaying());
  EXPECT_TRUE(s.GetSound(CTableScene::SOUND_BACKGROUND).IsPlaying()) << "the music does not follow the switch";
  s.SetGameSound(true);
  s.PlayGameSound(SOUND_START);
  EXPECT_TRUE(s.GetSound(57).IsPlaying());
  s.PlayActionVoice(2, ACTION_PENG);
  EXPECT_TRUE(s.GetSound(52).IsPlaying()) << "the girl's peng";
}

// The panel moves in steps of 4 from -191, so it never lands on its limits. Coming in, 48 steps
// give -191 + 192 = 1, the first value above 0; going out, 48 steps lead from 1 back to -191, the
// first below -190.
TEST_F(Scene, RecordPanelSlidesInFromTheStripAndOutPastMinus190) {
  CRecordPanel& panel = g_TableScene.m_RecordPanel;
  ASSERT_FLOAT_EQ(panel.Offset(), CRecordPanel::kHidden);
  // Calling the timer handler directly gives exactly one step, without waiting for the host's
  // clock.
  g_GameController.OnWindowTimer(IDI_RECORD_IN);
  EXPECT_FLOAT_EQ(panel.Offset(), -187.0f) << "4 a tick";
  t->Mouse(WM_MOUSEMOVE, 10, 120);  // the strip at the left edge
  t->host.RunFor(1000);
  EXPECT_TRUE(panel.Shown());
  EXPECT_FLOAT_EQ(panel.Offset(), 1.0f) << "in until above 0";
  t->Mouse(WM_MOUSEMOVE, 400, 400);  // out of the panel
  t->host.RunFor(1000);
  EXPECT_FALSE(panel.Shown());
  EXPECT_FLOAT_EQ(panel.Offset(), -191.0f) << "out until below -190";
  g_GameController.OnWindowTimer(999);
  EXPECT_FLOAT_EQ(panel.Offset(), -191.0f) << "another timer moves nothing";
}

TEST_F(Scene, RightClickPlaysACardOutsideTheLockedKindOnly) {
  // Twenty cards with a single 0x2C, so the search below finds one place and no other copy can be
  // clicked by mistake.
  StartHand({0x01, 0x01, 0x01, 0x05, 0x05, 0x05, 0x09, 0x09, 0x09, 0x21, 0x21, 0x21, 0x22, 0x22, 0x22, 0x23, 0x23,
             0x23, 0x24, 0x2C});
  CTableScene& s = g_TableScene;
  // Find the 0x2C and lock its kind in its column.
  int column = -1, index = -1;
  for (int c = 0; c < HAND_COLUMNS && column < 0; ++c)
    for (int i = 0; i < s.m_Columns[c].Count(); ++i)
      if (s.m_Columns[c].Card(i) == 0x2C) column = c, index = i;
  ASSERT_GE(column, 0);
  CHandColumn& col = s.m_Columns[column];
  // Cards overlap, each showing a strip of Step() pixels. A click 5 down hits a covered card's
  // strip; the last card lies open, so 80 down still hits it.
  const float x = col.X() + 18, y = col.Y() + static_cast<float>(index * col.Step()) + (index + 1 == col.Count() ? 80 : 5);
  // Locks this one column by kind. The click must then send nothing and leave the column as it
  // was.
  col.SetLockedKind(CGameRules::CardToIndex(0x2C));
  const int before = col.Count();
  t->RightClick(x, y);
  EXPECT_TRUE(t->TakeRequests().empty()) << "a card of the locked kind is not played";
  EXPECT_EQ(col.Count(), before);

  col.SetLockedKind(INVALID_KIND);
  t->RightClick(x, y);
  EXPECT_EQ(t->TakeRequests(), (std::vector<test::SentRequest>{tctest::Data(CS_OUT_CARD, {0x2C})}));
  EXPECT_EQ(col.Count(), before - 1);
  EXPECT_EQ(s.LastDiscardCard(), 0x2C);
  // The player's own seat is view 2.
  EXPECT_EQ(s.LastDiscardView(), 2);
}

TEST_F(Scene, RefusedRightClickKeepsTheCard) {
  // One marked and one plain three. Once the marked one is gone the hand still holds a three, so
  // the refusal below can only come from the mark.
  StartHand({0x13, 0x03, 0x05, 0x05, 0x05, 0x09, 0x09, 0x09, 0x21, 0x21, 0x21, 0x22, 0x22, 0x22, 0x24, 0x2C, 0x06,
             0x08, 0x0A, 0x2B});
  CTableScene& s = g_TableScene;
  // The hand's one flower-marked three is played, a card drawn.
  ASSERT_TRUE(g_GameController.OutCard(0x13));
  // OutCard does not touch the columns, so the card is taken out of them separately, as the click
  // would do.
  ASSERT_TRUE(s.RemoveFromColumns(0x13));
  ASSERT_TRUE(t->Message(SC_DISCARD, CMD_S_Discard{test::kMe, 0x13}));
  // The draw gives the turn back to the player. Without it the click would be refused for the turn
  // and prove nothing about the mark.
  ASSERT_TRUE(t->Message(SC_DRAW, test::Draw(test::kMe, 0x07)));
  t->TakeRequests();
  // A flower-marked three the hand has no budget for.
  CHandColumn& col = s.m_Columns[6];
  ASSERT_LT(col.Count(), 3);
  col.AddCard(0x13);
  const int before = col.Count();
  // The click goes 5 below the column's top, so the added three has to be the first card.
  ASSERT_EQ(col.Card(0), 0x13);
  t->RightClick(col.X() + 18, col.Y() + 5);
  EXPECT_TRUE(t->TakeRequests().empty());
  EXPECT_EQ(col.Count(), before) << "the card stays in its column";
  EXPECT_EQ(g_GameController.CurrentChair(), test::kMe) << "the turn is still the player's";
  EXPECT_EQ(t->dlg->GetTimerID(), IDI_TURN) << "and its countdown";
}

TEST_F(Scene, DragAndDropMovesACardBetweenColumnsOnly) {
  StartHand({0x01, 0x01, 0x01, 0x05, 0x05, 0x05, 0x09, 0x09, 0x09, 0x21, 0x21, 0x21, 0x22, 0x22, 0x22, 0x23, 0x23,
             0x23, 0x24, 0x2C});
  CTableScene& s = g_TableScene;
  // Column sizes are enough here: a lost, doubled or misplaced card changes one of them.
  auto counts = [&] {
    std::vector<int> n;
    for (const CHandColumn& c : s.m_Columns) n.push_back(c.Count());
    return n;
  };
  const std::vector<int> before = counts();
  const CHandColumn& first = s.m_Columns[0];
  const float x0 = first.X() + 18, y0 = first.Y() + 5;
  // Dropped on its own column, then outside every column.
  for (float dropX : {x0, 5.0f}) {
    t->Mouse(WM_MOUSEMOVE, x0, y0);
    t->Mouse(WM_LBUTTONDOWN, x0, y0);
    EXPECT_TRUE(s.Dragging());
    t->Mouse(WM_MOUSEMOVE, dropX, y0 + 30);
    t->Mouse(WM_LBUTTONUP, dropX, y0 + 30);
    EXPECT_FALSE(s.Dragging());
    EXPECT_EQ(counts(), before) << "dropped at " << dropX;
  }
  // Onto the empty seventh column.
  const float x6 = s.m_Columns[6].X() + 18;
  // Read before the drag, since the column's first card is a different copy afterwards.
  const BYTE card = first.Card(0);
  t->Mouse(WM_LBUTTONDOWN, x0, y0);
  t->Mouse(WM_MOUSEMOVE, x6, y0 + 30);
  t->Mouse(WM_LBUTTONUP, x6, y0 + 30);
  EXPECT_EQ(s.m_Columns[0].Count(), before[0] - 1);
  ASSERT_EQ(s.m_Columns[6].Count(), before[6] + 1);
  EXPECT_EQ(s.m_Columns[6].Card(0), card);

  // The server takes the dragged card away during the drag: nothing is gained.
  const CHandColumn& seventh = s.m_Columns[6];
  // Had the drop put back the card noted at the button press, the first column would be at its old
  // size again.
  const BYTE moving = seventh.Card(0);
  t->Mouse(WM_LBUTTONDOWN, x6, y0);
  ASSERT_TRUE(s.RemoveFromColumns(moving));
  t->Mouse(WM_MOUSEMOVE, x0, y0 + 30);
  t->Mouse(WM_LBUTTONUP, x0, y0 + 30);
  EXPECT_EQ(s.m_Columns[0].Count(), before[0] - 1) << "the drop adds no card";
}

TEST_F(Scene, NamesStockAndMultiplierTexts) {
  EXPECT_EQ(ShortName("1234567", 32), "1234567");
  EXPECT_EQ(ShortName("12345678", 32), "1234567...");
  // The last two bytes form one character. A cut after seven bytes would split it, so the name
  // ends after six.
  EXPECT_EQ(ShortName("123456\xB4\xF3", 32), "123456...") << "a character is never cut";
  CTableScene& s = g_TableScene;
  s.SetStockCount(0);
  s.SetMultiplier(0);
  EXPECT_TRUE(s.StockText().empty());
  EXPECT_TRUE(s.MultiplierText().empty());
  s.SetStockCount(19);
  s.SetMultiplier(4);
  EXPECT_EQ(s.StockText(), "底牌19张");
  EXPECT_EQ(s.MultiplierText(), "倍率4倍");
}

TEST_F(Scene, StockTextStaysBeneathTheResultDisplay) {
  CTableScene& s = g_TableScene;
  const tagPointF at = s.GetPoint(39);
  auto region = [&] {
    // Setting a text does not change the back buffer, so a frame is drawn before the pixels are
    // read.
    t->Frame();
    std::vector<std::uint32_t> pixels;
    for (int y = static_cast<int>(at.y); y < static_cast<int>(at.y) + 16; ++y)
      for (int x = static_cast<int>(at.x); x < static_cast<int>(at.x) + 60; ++x) pixels.push_back(t->Pixel(x, y));
    return pixels;
  };
  // The bare table comes first: without proof that the text changes this area, the equality under
  // the result display would say nothing.
  s.SetStockCount(0);
  const auto bare = region();
  s.SetStockCount(29);
  EXPECT_NE(region(), bare) << "the stock text is drawn";
  s.m_Result.Show(true);
  const auto covered = region();
  s.SetStockCount(0);
  EXPECT_EQ(region(), covered) << "nothing of it shows through the result display";
  // The result display belongs to the shared scene and would cover the table in later tests.
  s.m_Result.Show(false);
}

TEST_F(Scene, ClockOfTenShowsItsDigitsAtPxMinus10AndPx) {
  t->dlg->SetGameTimer(0, IDI_TURN, 10);
  t->Frame();
  const tagPointF p = g_TableScene.GetPoint(20);  // view seat 0
  // Looks for one clearly red pixel in a box 10 wide and 20 high, the place of one digit. The
  // digit's shape is not compared.
  auto red = [&](int left) {
    for (int y = static_cast<int>(p.y) + 36; y < static_cast<int>(p.y) + 56; ++y)
      for (int x = left; x < left + 10; ++x) {
        const std::uint32_t c = t->Pixel(x, y);
        // Shifting by 16 gives the red part only because the pixel carries nothing above it.
        if ((c >> 16) > 0xC0 && ((c >> 8) & 0xFF) < 0x90 && (c & 0xFF) < 0x80) return true;
      }
    return false;
  };
  EXPECT_TRUE(red(static_cast<int>(p.x) - 10)) << "the tens";
  EXPECT_TRUE(red(static_cast<int>(p.x))) << "the units";
  EXPECT_FALSE(red(static_cast<int>(p.x) + 10));
  // A single digit is centred on p.x and covers p.x - 5 to p.x + 4. The boxes on both sides must
  // hold no red, which also shows that the two digits drawn before are gone.
  t->dlg->SetGameTimer(0, IDI_TURN, 7);
  t->Frame();
  EXPECT_TRUE(red(static_cast<int>(p.x) - 5)) << "one digit at p.x - 5";
  EXPECT_FALSE(red(static_cast<int>(p.x) + 5));
  EXPECT_FALSE(red(static_cast<int>(p.x) - 15));
}

}  // namespace
}  // namespace pallowe
