// Sotterby's dialog driven through the frame on virtual time: records refused
// with nothing changed, the shot exchange between the shooter, the other
// player and a watcher, the countdowns, the outcomes, the draw offer and the
// end of a game.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sotterby/tests/ClientHarness.h"
#include "win/textcodec.h"

namespace sotterby::apptest {
namespace {

// Builds an outcome whose balls lie where the table already has them, so a test sees only the
// effects of the points, chair and target it passes. The lucky pocket starts as none; a test that
// needs one sets it afterwards.
tagShotOutcome Outcome(const CBallTable& table, std::int32_t points, std::uint8_t chair, std::uint8_t target) {
  tagShotOutcome r{};
  r.nPoints = points;
  r.cbChair = chair;
  r.cbTargetValue = target;
  for (int k = 0; k < kTableBalls; ++k) r.Balls[k] = {table.m_Balls[k].dPosX, table.m_Balls[k].dPosY, 0};
  r.cbLuckyPocket = kNoLuckyPocket;
  return r;
}

// The table keeps its message in GBK; converting it lets the tests compare it with the UTF-8
// literals written here.
std::string Shown(const CGameClientDlg& dlg) { return textcodec::GbkToUtf8(dlg.m_BallTable.m_szMessage); }

// The game under way with `first` to shoot.
void Start(ClientHarness& t, std::uint8_t first, bool practice = false) {
  // A failed assertion here leaves only this helper, not the test that called it. The requests are
  // emptied afterwards so that later checks see only what the test itself caused.
  ASSERT_TRUE(t.Message(SC_GAME_START, tagGameStart{first, static_cast<std::uint8_t>(practice ? 1 : 0)}));
  t.TakeRequests();
}

TEST(SotterbyDialog, BadRecordsAreRefusedWithNothingChanged) {
  ClientHarness t;
  Start(t, kMe);
  const CSnookerTable before = t.dlg->m_BallTable;
  const BYTE state = t.dlg->m_cbGameState;
  tagShotOutcome far = Outcome(before, 0, kOther, TARGET_RED);
  far.Balls[5].dPosX = before.m_nWidth + kTwoRadii + 1;  // the reader lets it through; the dialog does not
  tagShotOutcome nan = Outcome(before, 0, kOther, TARGET_RED);
  nan.Balls[3].dPosY = NAN;
  // The cue ball lies 30 units left of the table's edge, although the record has the right size.
  tagCueBallPlaced placed{};
  placed.Balls[0] = {-30, 100, 0};
  const BYTE small[4] = {};
  EXPECT_FALSE(t.Message(SC_SHOT_OUTCOME, far));
  EXPECT_FALSE(t.Message(SC_SHOT_OUTCOME, nan));
  EXPECT_FALSE(t.Message(SC_CUE_BALL_PLACED, placed));
  EXPECT_FALSE(t.Message(SC_SHOT_OUTCOME, small, 4));
  EXPECT_FALSE(t.Message(SC_CUE_BALL_PLACED, small, 4));
  tagFoulBalls foul{};
  foul.cbCount = 1;
  // Ball indices run from 0 to 21, so 22 is the first one past the end. The next record has a good
  // index again and is refused for its count alone.
  foul.cbBallIndex[0] = 22;
  EXPECT_FALSE(t.Message(SC_FOUL_BALLS, foul));
  foul.cbBallIndex[0] = 18;
  foul.cbCount = MAX_FOUL_BALLS + 1;
  EXPECT_FALSE(t.Message(SC_FOUL_BALLS, foul));
  // This base record is accepted at the end of the test, so each refusal in the loop comes from
  // the one field that was changed.
  tagShotRecord shot{};
  shot.dStrength = 0.9;
  // The unary plus turns each lambda into a plain function pointer; without it the four lambdas
  // would have four types and could not share one braced list.
  for (auto wild : {+[](tagShotRecord& r) { r.nPower = 101; }, +[](tagShotRecord& r) { r.dStrength = 1.5; },
                    +[](tagShotRecord& r) { r.dSpinSide = -1.5; }, +[](tagShotRecord& r) { r.dSpinFollow = INFINITY; }}) {
    tagShotRecord r = shot;
    wild(r);
    EXPECT_FALSE(t.Message(SC_SHOT, r));
  }
  EXPECT_TRUE(t.Message(77, small, 4));  // unknown: accepted, ignored
  for (int k = 0; k < kTableBalls; ++k) EXPECT_EQ(t.dlg->m_BallTable.m_Balls[k], before.m_Balls[k]) << k;
  EXPECT_EQ(t.dlg->m_cbGameState, state);
  EXPECT_TRUE(t.TakeRequests().empty());
  tagScenePlay scene{};
  // The ball must be marked as on the table, because the coordinates of a ball that is off it are
  // not checked.
  scene.cbOnTable[0] = 1;
  scene.Balls[0] = {100, 5000, 0};
  EXPECT_FALSE(t.dlg->OnGameScene(GS_PLAYING, false, &scene, sizeof(scene)));
  // The shot within its ranges is run.
  EXPECT_TRUE(t.Message(SC_SHOT, shot));
  EXPECT_EQ(t.dlg->m_cbGameState, kStateRunning);
}

// The player's shot at scale `screenWidth`: the aim and the shot records,
// and the result once the balls rest.
struct OwnShot {
  std::vector<std::uint8_t> aim, shot, result;
};
// Aims at table point (535, 176), holds the button for one simulated second, releases it and plays
// the shot to its end. Sent only looks at the requests and leaves them in place, so the same kind
// can be read several times. The aim and the shot are copied before the balls run, the result
// after they rest.
OwnShot ShootFromTheView(int screenWidth) {
  ClientHarness t(false, screenWidth);
  Start(t, kMe);
  CGameClientView& v = t.View();
  const CPoint at = v.TableToView(535, 176);
  t.host.MouseDown(v.GetSafeHwnd(), at.x, at.y);
  t.host.RunFor(1000);  // one second of the countdown: the aim record
  t.host.MouseUp(v.GetSafeHwnd(), at.x, at.y);
  OwnShot s;
  if (!t.Sent(CS_AIM).empty()) s.aim = t.Sent(CS_AIM).back().data;
  if (!t.Sent(CS_SHOT).empty()) s.shot = t.Sent(CS_SHOT).back().data;
  // The echo of its own shot is not run a second time.
  tagShotRecord echo;
  std::memcpy(&echo, s.shot.data(), sizeof(echo));
  EXPECT_TRUE(t.Message(SC_SHOT, echo));
  EXPECT_TRUE(t.Sent(CS_SHOT_RESULT).empty()) << "a result before the balls rest";
  t.RunUntilRest();
  // Three more seconds would bring out a second result, if the echo had started the shot again.
  t.host.RunFor(3000);
  EXPECT_EQ(t.Sent(CS_SHOT_RESULT).size(), 1u);
  if (!t.Sent(CS_SHOT_RESULT).empty()) s.result = t.Sent(CS_SHOT_RESULT).back().data;
  return s;
}

// The shooter's record is replayed in fresh clients that start from the same table. The results
// are compared byte for byte, ball positions included, so a difference in the last bit of one
// coordinate fails the test. The simulation must therefore depend on nothing but the table and the
// record.
TEST(SotterbyDialog, TheOthersRunTheShotFromItsRecordAndReportTheSameResult) {
  const OwnShot own = ShootFromTheView(1920);
  ASSERT_EQ(own.shot.size(), sizeof(tagShotRecord));
  ASSERT_EQ(own.result.size(), sizeof(tagShotResult));
  tagShotRecord shot;
  std::memcpy(&shot, own.shot.data(), sizeof(shot));
  EXPECT_EQ(shot.nAimX, 535);
  EXPECT_EQ(shot.nAimY, 176);

  for (bool watching : {false, true}) {
    SCOPED_TRACE(watching ? "watcher" : "the other player");
    ClientHarness t(watching);
    Start(t, kOther);
    ASSERT_TRUE(t.Message(SC_SHOT, shot));
    EXPECT_EQ(t.dlg->m_cbGameState, kStateRunning);
    t.RunUntilRest();
    t.host.RunFor(3000);
    const auto results = t.Sent(CS_SHOT_RESULT);
    if (watching) {
      // A watcher runs the same shot on its own table but reports nothing.
      EXPECT_TRUE(t.TakeRequests().empty());
    } else {
      ASSERT_EQ(results.size(), 1u);
      EXPECT_EQ(results[0].data, own.result);
    }
  }
}

TEST(SotterbyDialog, TheResultWaitsUntilAPottedBallHasRolledAlongTheRail) {
  ClientHarness t;
  Start(t, kMe);
  CSnookerTable& table = t.dlg->m_BallTable;
  // Red, cue ball and the aimed point (5, 5) lie on one diagonal, so a straight shot pots the red.
  table.m_Balls[1].PlaceBall(40, 40);  // a red before the top-left pocket, the cue ball behind it
  table.m_Balls[0].PlaceBall(80, 80);
  t.View().m_CueControl.SetPower(40);
  const CPoint pocket = t.View().TableToView(5, 5);
  t.dlg->OnShoot(0, MAKELPARAM(pocket.x, pocket.y));
  while (table.m_bMoving) t.dlg->Tick();
  ASSERT_EQ(table.m_Balls[1].bOnTable, 0);
  EXPECT_TRUE(t.Sent(CS_SHOT_RESULT).empty()) << "sent while the red is still rolling to the rail's end";
  t.RunUntilRest();
  ASSERT_EQ(t.Sent(CS_SHOT_RESULT).size(), 1u);
  EXPECT_EQ(table.m_PottedRail.cbAnimating, 0);
  // The ball halts short of the picture's right edge by a margin of 10, its own radius and 3 more.
  const int end = kRailPictureWidth - 10 - static_cast<int>(kBallRadius) - 3;
  EXPECT_EQ(table.m_PottedRail.nPos[0], end);
  // Byte 2 of the result is the first entry of the potted list, after the first ball hit and the
  // count.
  EXPECT_EQ(t.Sent(CS_SHOT_RESULT)[0].data[2], 1) << "the red, potted";
}

TEST(SotterbyDialog, AtThreeQuartersTheAimIsInViewPixelsAndTheShotInTableUnits) {
  const OwnShot full = ShootFromTheView(1920);
  const OwnShot small = ShootFromTheView(1023);
  tagAimRecord aim;
  ASSERT_EQ(small.aim.size(), sizeof(aim));
  std::memcpy(&aim, small.aim.data(), sizeof(aim));
  // The aim record keeps the scaled pixels: 535 * 0.75 is 401.25 and becomes 401, and 176 becomes
  // 132.
  EXPECT_EQ(aim.nDx, static_cast<int>(535 * 0.75));
  EXPECT_EQ(aim.nDy, 176 * 3 / 4);
  tagShotRecord a, b;
  std::memcpy(&a, full.shot.data(), sizeof(a));
  std::memcpy(&b, small.shot.data(), sizeof(b));
  // Going back to table units, 401 / 0.75 is about 534.7, so cutting to whole numbers can cost one
  // unit.
  EXPECT_NEAR(b.nAimX, a.nAimX, 1);
  EXPECT_NEAR(b.nAimY, a.nAimY, 1);
}

// A countdown that reaches zero acts for the player: it shoots with the swing as it stands,
// limited to 0..100, or puts the cue ball on a free place. OnSeatTimer returns false when it has
// acted for the player's own chair and true when the countdown is another's.
TEST(SotterbyDialog, CountdownsShootWithTheSwingAndPlaceTheCueBall) {
  struct Case {
    int swing, power;
  } const cases[] = {{110, 100}, {100, 100}, {120, 100}, {-5, 0}, {0, 0}, {-10, 0}, {45, 45}};
  for (const Case& c : cases) {
    ClientHarness t;
    Start(t, kMe);
    t.View().m_CueControl.SetPower(c.swing);
    EXPECT_FALSE(t.dlg->OnSeatTimer(kMe, 0, IDI_SHOT));
    ASSERT_EQ(t.Sent(CS_SHOT).size(), 1u) << c.swing;
    tagShotRecord r;
    std::memcpy(&r, t.Sent(CS_SHOT)[0].data.data(), sizeof(r));
    EXPECT_EQ(r.nPower, c.power) << c.swing;
  }

  ClientHarness t;
  Start(t, kMe);
  // The cue ball is taken off by hand, because no shot has been run here that could have potted
  // it.
  t.dlg->m_BallTable.m_Balls[0].bOnTable = 0;
  ASSERT_TRUE(t.Message(SC_CUE_BALL_POTTED, tagCueBallPotted{4, kMe}));
  EXPECT_EQ(t.dlg->m_cbGameState, kStatePlacing);
  // A click on a taken place sends nothing; the countdown finds a free one.
  const CPoint onBrown = t.View().TableToView(140, 176);
  t.dlg->OnPlaceCueBall(0, MAKELPARAM(onBrown.x, onBrown.y));
  EXPECT_TRUE(t.TakeRequests().empty());
  EXPECT_FALSE(t.dlg->OnSeatTimer(kMe, 0, IDI_PLACE_CUE_BALL));
  ASSERT_EQ(t.Sent(CS_PLACE_CUE_BALL).size(), 1u);
  tagBallPlacement p;
  std::memcpy(&p, t.Sent(CS_PLACE_CUE_BALL)[0].data.data(), sizeof(p));
  EXPECT_EQ(p.cbCount, 1);
  const double x = p.Entries[0].dPosX, y = p.Entries[0].dPosY;  // packed: read, not bound
  EXPECT_EQ(x, 116);  // left of the yellow, inside the D
  EXPECT_EQ(y, 254);
  // Another's countdown sends nothing and never closes the client.
  t.TakeRequests();
  EXPECT_TRUE(t.dlg->OnSeatTimer(kOther, 0, IDI_PLACE_CUE_BALL));
  EXPECT_TRUE(t.dlg->OnSeatTimer(kOther, 0, IDI_SHOT));
  EXPECT_TRUE(t.TakeRequests().empty());
}

TEST(SotterbyDialog, Outcomes) {
  // In these rows chair is the one to shoot next, and the sign of points tells who gains. Positive
  // points go to that chair. Negative points are a foul: -4 with kMe gives me 4, and -5 with
  // kOther gives the other 5. In practice the same -4 is taken from my own score.
  struct Case {
    const char* name;
    std::int32_t points;
    std::uint8_t chair;
    bool practice, lucky;
    const char* text;
    BYTE state;
    bool letPlay;
    int myScore, otherScore;
  } const cases[] = {
      {"scored", 3, kMe, false, false, "继续击球，得 3 分！", kStateOwnTurn, false, 3, 0},
      {"lucky star", 8, kMe, false, true, "击中幸运星，获得额外奖励，继续击球，得 8 分！", kStateOwnTurn, false, 8, 0},
      {"turn comes", 0, kMe, false, false, "轮到你击球！", kStateOwnTurn, false, 0, 0},
      {"their foul", -4, kMe, false, false, "对方击球错误，轮到你击球，得 4 分！", kStateOwnTurn, true, 4, 0},
      {"own foul in practice", -4, kMe, true, false, "击球错误，扣 4 分！", kStateOwnTurn, false, -4, 0},
      {"other scores", 2, kOther, false, false, "其他玩家继续击球，对方得 2 分！", kStateOtherTurn, false, 0, 2},
      {"other's turn", 0, kOther, false, false, "轮到其他玩家击球！", kStateOtherTurn, false, 0, 0},
      {"my foul", -5, kOther, false, false, "击球错误，轮到其他玩家击球，对方得 5 分！", kStateOtherTurn, false, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new client for each row starts both scores at 0, so the scores checked are what this one
    // outcome added.
    ClientHarness t;
    Start(t, kMe, c.practice);
    t.dlg->m_BallTable.ShowTableMessage(nullptr, 0, 0, true);  // the start's message has floated away
    tagShotOutcome r = Outcome(t.dlg->m_BallTable, c.points, c.chair, 3);
    r.cbLuckyBonus = c.lucky ? 1 : 0;
    // Each row names pocket 2, but only rows with positive points keep it; for zero or negative
    // points the table ends with no lucky pocket.
    r.cbLuckyPocket = 2;
    ASSERT_TRUE(t.Message(SC_SHOT_OUTCOME, r));
    EXPECT_EQ(Shown(*t.dlg), c.text);
    EXPECT_EQ(t.dlg->m_cbGameState, c.state);
    EXPECT_EQ(t.View().m_btLetPlay.IsWindowEnabled() != FALSE, c.letPlay);
    CCueControl& cue = t.View().m_CueControl;
    // Scores and targets are stored by seat in the view, not by chair, so both chairs are
    // translated first.
    const int mine = t.dlg->SwitchViewChairID(kMe), theirs = t.dlg->SwitchViewChairID(kOther);
    EXPECT_EQ(cue.SeatScore(mine), c.myScore);
    EXPECT_EQ(cue.SeatScore(theirs), c.otherScore);
    // The target belongs to the chair that shoots next, and the other seat must show none.
    EXPECT_EQ(cue.SeatTarget(c.chair == kMe ? mine : theirs), 3);
    EXPECT_EQ(cue.SeatTarget(c.chair == kMe ? theirs : mine), CCueControl::kNoTarget);
    EXPECT_EQ(t.dlg->m_BallTable.m_cbLuckyPocket, c.points > 0 ? 2 : kNoLuckyPocket);
  }
}

TEST(SotterbyDialog, OutcomeWithTheCueBallPottedOrAColourToComeBack) {
  ClientHarness t;
  Start(t, kMe);
  CSnookerTable& table = t.dlg->m_BallTable;
  table.m_Balls[0].bOnTable = 0;
  // The record carries 7 points, yet the score below stays 0: with the cue ball off the table the
  // client goes to placing and adds nothing.
  tagShotOutcome r = Outcome(table, 7, kMe, 1);
  r.Balls[5].dPosX = 300;  // nothing else of the record is used
  ASSERT_TRUE(t.Message(SC_SHOT_OUTCOME, r));
  EXPECT_EQ(t.dlg->m_cbGameState, kStatePlacing);
  EXPECT_EQ(Shown(*t.dlg), "对手白球进袋，请你重新放置白球！");
  EXPECT_NE(table.m_Balls[5].dPosX, 300);
  EXPECT_EQ(t.View().m_CueControl.SeatScore(t.dlg->SwitchViewChairID(kMe)), 0);

  // Two colours down: only the first comes back, and the turn waits.
  ClientHarness u;
  Start(u, kOther);
  CSnookerTable& tab = u.dlg->m_BallTable;
  // AddPottedBall takes a ball off the table and puts it on the rail, which then holds two.
  for (int index : {17, 19}) tab.AddPottedBall(tab.m_Balls[index]);
  ASSERT_TRUE(u.Message(SC_SHOT_OUTCOME, Outcome(tab, 0, kMe, 1)));
  EXPECT_EQ(tab.m_Balls[17].bOnTable, 1);
  EXPECT_EQ(tab.m_Balls[17].dPosX, kStartSpots[17][0]);
  EXPECT_EQ(tab.m_Balls[19].bOnTable, 0);
  EXPECT_EQ(tab.m_PottedRail.nCount, 1);
  ASSERT_EQ(u.Sent(CS_RESPOT_BALLS).size(), 1u);
  // The first byte of the request is its count, so one colour was reported, not two.
  EXPECT_EQ(u.Sent(CS_RESPOT_BALLS)[0].data[0], 1);
  EXPECT_EQ(u.dlg->m_cbGameState, kStateOtherTurn);  // unchanged: the rest waits
}

TEST(SotterbyDialog, DrawOfferStartAndGameEnd) {
  ClientHarness t;
  Start(t, kMe);
  ASSERT_TRUE(t.Message(SC_DRAW_OFFER, nullptr, 0));
  EXPECT_TRUE(t.View().m_PeaceDlg.IsWindowVisible());
  t.dlg->OnShoot(0, MAKELPARAM(600, 400));
  const auto sent = t.TakeRequests();
  // Only the first two requests matter here: the open offer must be refused before the shot goes
  // out.
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[0].sub, CS_REFUSE_DRAW);
  EXPECT_EQ(sent[1].sub, CS_SHOT);
  EXPECT_FALSE(t.View().m_PeaceDlg.IsWindowVisible());

  // Start makes a practice game until the start message says otherwise.
  ClientHarness s;
  // Cleared first, so that the true checked after OnStart can only have come from OnStart.
  s.dlg->m_bPractice = false;
  s.dlg->OnStart();
  EXPECT_TRUE(s.dlg->m_bPractice);
  ASSERT_TRUE(s.Message(SC_GAME_START, tagGameStart{kMe, 0}));
  EXPECT_FALSE(s.dlg->m_bPractice);

  // The last black: 7 to its chair, 12 with the lucky hit.
  for (bool lucky : {false, true}) {
    ClientHarness e;
    Start(e, kMe);
    e.dlg->m_BallTable.m_nLuckyHit = lucky ? 1 : 0;
    // The fields are the reason, the two final scores, the chair to start next and the chair that
    // took the black.
    ASSERT_TRUE(e.Message(SC_GAME_END, tagGameEnd{END_LAST_BLACK, {20, 10}, kMe, kOther}));
    // The seat's score began at 0 and gains only the black's value. The final scores 20 and 10 are
    // not added to it; chair 0's 20 is read from the score window.
    EXPECT_EQ(e.View().m_CueControl.SeatScore(e.dlg->SwitchViewChairID(kOther)), lucky ? 12 : 7);
    EXPECT_TRUE(e.View().m_ScoreWnd.IsWindowVisible());
    EXPECT_EQ(e.View().m_ScoreWnd.Score(0), 20);
    EXPECT_TRUE(e.View().m_btStart.IsWindowVisible());
    EXPECT_TRUE(e.dlg->m_bPractice);
  }
}

// A watcher follows the game on its own table but must stay silent whatever is called on it. The
// requests are looked at once, after all the calls, so one request from any of them fails the
// test. The turn is kMe's, yet the state is the other's turn, which keeps the watcher from aiming.
TEST(SotterbyDialog, AWatcherSendsNothing) {
  ClientHarness t(true);
  Start(t, kMe);
  EXPECT_EQ(t.dlg->m_cbGameState, kStateOtherTurn);
  tagFoulBalls foul{};
  foul.cbCount = 1;
  foul.cbBallIndex[0] = 18;
  foul.cbAnnounce = 1;
  ASSERT_TRUE(t.Message(SC_FOUL_BALLS, foul));
  CSnookerTable& table = t.dlg->m_BallTable;
  table.AddPottedBall(table.m_Balls[20]);  // the pink, due back on a red
  ASSERT_TRUE(t.Message(SC_SHOT_OUTCOME, Outcome(table, -6, kMe, TARGET_RED)));
  EXPECT_EQ(table.m_Balls[20].bOnTable, 1) << "re-spotted all the same";
  t.dlg->OnShoot(0, MAKELPARAM(600, 400));
  t.dlg->OnLetPlay();
  t.dlg->OnOfferDraw();
  t.dlg->OnStart();
  t.dlg->m_BallTable.m_Balls[0].bOnTable = 0;
  ASSERT_TRUE(t.Message(SC_CUE_BALL_POTTED, tagCueBallPotted{0, kMe}));
  t.dlg->OnPlaceCueBall(0, MAKELPARAM(400, 470));
  t.dlg->OnGiveUp();
  t.dlg->OnDrawAnswer(1);
  // Even kMe's countdown counts as another's here, so it returns true and acts on nothing.
  EXPECT_TRUE(t.dlg->OnSeatTimer(kMe, 0, IDI_PLACE_CUE_BALL));
  EXPECT_TRUE(t.dlg->OnSeatTimer(kMe, 0, IDI_SHOT));
  EXPECT_TRUE(t.TakeRequests().empty());
  // The calls above include giving up, and the window must outlive them.
  EXPECT_TRUE(t.dlg->GetSafeHwnd() != nullptr);
}

// The thread must have ended by the time DestroyWindow returns, since a later tick would call into
// a dialog without a window.
TEST(SotterbyDialog, TheTickThreadStopsWithTheWindow) {
  ClientHarness t;
  EXPECT_TRUE(t.dlg->TickThreadRunning());
  t.dlg->DestroyWindow();
  EXPECT_FALSE(t.dlg->TickThreadRunning());
  t.host.RunFor(100);  // no tick reaches the destroyed dialog
}

}  // namespace
}  // namespace sotterby::apptest
