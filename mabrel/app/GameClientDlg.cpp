/*
 * Runs the game window: it starts the client's parts in order, turns server records into table
 * state and pictures, and sends the player's choices back. OnGameCommand and OnGameScene read a
 * record and pass it to the Handle overload for its type, which updates the m_ members and shows
 * them through m_GameClientView. Clicks arrive through the message map and leave through
 * SendRequest, and OnSeatTimer uses the same handlers when a countdown acts for the player.
 * Members are indexed by chair but the view by seat on screen, so ViewOf must convert on the way.
 */
#include "mabrel/app/GameClientDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "common/client/RecordDispatch.h"
#include "mabrel/app/PlatformResource.h"
#include "mabrel/controls/Options.h"
#include "mabrel/controls/TileTables.h"
#include "mabrel/controls/Voices.h"
#include "mabrel/rules/Wall.h"
#include "platform/camstrip/VideoService.h"
#include "platform/frame/FrameArt.h"
#include "platform/glyphpad/Expression.h"
#include "win/textcodec.h"

namespace mabrel {

namespace {

constexpr common::ProfileKey kEnableSysSound{"GameOption", "EnableSysSound", 1};
// A COLORREF holds red in its low byte, so this is pure red.
constexpr COLORREF kScoreLineColour = 0x0000FF;
constexpr UINT kInformationStyle = 0x10;
constexpr DWORD kRemovedStyles = 0x00C50000;
constexpr int kMeldTiles = 4;
constexpr int kHandTiles = 13;

using Rules = CGameRules;

// A UTF-8 text into a fixed field, cut before a character that would not fit
// whole, always terminated.
template <std::size_t N>
void CopyCut(char (&field)[N], const std::string& text) {
  // Backs off while the first byte left out is a UTF-8 continuation byte. Two three-byte
  // characters in a field of 6 start at n = 5, step back to 3 and keep the first one whole. A text
  // that fits is not shortened.
  std::size_t n = std::min(text.size(), N - 1);
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(field, text.data(), n);
  field[n] = 0;
}

}  // namespace

// Gives null for the steps without a text of their own, and OnInitDialog then shows its general
// one.
const char* StartupFailText(StartupStep step) {
  switch (step) {
    case StartupStep::PlatformResource: return "加载资源失败!";
    case StartupStep::ChatBar:
    case StartupStep::ChatBarWindow:
    case StartupStep::View: return "游戏框架创建失败";
    case StartupStep::Information: return "信息组件创建失败";
    case StartupStep::UserFace: return "头像组件加载失败";
    case StartupStep::Kernel: return "游戏框架内核模块加载失败";
    case StartupStep::ViewFaces:
    case StartupStep::VideoFaces: return "头像资源接口设置失败";
    case StartupStep::InitKernel: return "游戏框架逻辑模块初始化失败";
    case StartupStep::KernelOutput: return "获取消息输出模块失败";
    case StartupStep::InitClient: return "游戏框架初始化失败";
    default: return nullptr;
  }
}

// The base is built before the view member, so at this point it is handed only the address of a
// view not yet constructed.
CGameClientDlg::CGameClientDlg() : common::CClientDlgBase(&m_GameClientView, {kTitle, 128, 1024, 734}) {}

// The counterpart of the ChatOptions start-up step, which loads these options.
CGameClientDlg::~CGameClientDlg() { PlatformResource().SaveChatOptions(); }

const MessageMap* CGameClientDlg::GetMessageMap() const {
  // Built once, on the first call, from a copy of the base's map, so the frame's own messages stay
  // handled beside the ones added here.
  static const MessageMap map = MessageMap(CClientDlgBase::GetMessageMap())
                                    .On(IDM_START, &CGameClientDlg::OnStart)
                                    .On(IDM_OUT_CARD, &CGameClientDlg::OnOutCard)
                                    .On(IDM_SEA_BOTTOM, &CGameClientDlg::OnSeaBottom)
                                    .On(IDM_TRUSTEE, &CGameClientDlg::OnTrustee)
                                    .On(IDM_OPERATE, &CGameClientDlg::OnOperate);
  return &map;
}

// ---- start-up ----------------------------------------------------------------------------

bool CGameClientDlg::RunStartupStep(StartupStep step) {
  // The enumerators' order is the order of the steps, and some lean on earlier ones:
  // InformationOutput, ChatBarWindow and ChatKernel use the chat bar made by ChatBar, and
  // ChatKernel comes after Kernel has found the kernel present. The kernel is asked for at each
  // step and may be null until that check.
  IClientKernel* kernel = static_cast<IClientKernel*>(GetClientKernel(IID_IClientKernel, VER_IClientKernel));
  switch (step) {
    case StartupStep::PlatformResource: return PlatformResource().Create();
    case StartupStep::ChatOptions: PlatformResource().LoadChatOptions(); return true;
    case StartupStep::WindowStyle: ModifyStyle(kRemovedStyles, 0); return true;
    case StartupStep::SoundSwitch: EnableSound(kEnableSysSound.Read() != 0); return true;
    case StartupStep::ChatBar:
      // The nothrow form turns a lack of memory into a failed step with its message instead of an
      // exception.
      m_pChatBar.reset(new (std::nothrow) CChatBar(this));
      return m_pChatBar != nullptr;
    case StartupStep::Information: return true;
    // From here on messages go to the chat bar's log, until OnDestroy takes the output back.
    case StartupStep::InformationOutput: SetMessageOutput(&m_pChatBar->Log()); return true;
    case StartupStep::Splitter: m_VorSplitter.SetSplitterSink(this); return true;
    case StartupStep::UserFace: return true;
    case StartupStep::Kernel: return kernel != nullptr;
    case StartupStep::ChatBarWindow: return m_pChatBar->CreateBar();
    case StartupStep::View: return m_GameClientView.GetSafeHwnd() != nullptr;
    case StartupStep::ViewFaces: return m_GameClientView.SetUserFaceRes(&tableframe::FrameUserFaces());
    case StartupStep::VideoFaces: {
      camstrip::CVideoServiceManager* video = camstrip::CVideoServiceManager::GetInstance();
      // Having no video manager counts as success. Only one that exists and refuses the faces
      // fails the step.
      return !video || video->SetUserFaceRes(&tableframe::FrameUserFaces());
    }
    case StartupStep::InitKernel: return GetTableLink() != nullptr;
    case StartupStep::KernelOutput: return true;
    case StartupStep::ChatKernel: m_pChatBar->SetKernel(kernel); return true;
    case StartupStep::InitClient: return InitGameClient();
    case StartupStep::Count: break;
  }
  return false;
}

// The window is made by the frame's set-up, then the steps run in order; the
// first that fails shows its text and takes the window down, so that the
// program ends with a failure instead of playing without its parts.
BOOL CGameClientDlg::OnInitDialog() {
  CGameFrameDlg::OnInitDialog();
  for (int i = 0; i < static_cast<int>(StartupStep::Count); ++i) {
    const auto step = static_cast<StartupStep>(i);
    if (RunStartupStep(step)) continue;
    const char* text = StartupFailText(step);
    glyphpad::ShowInformation(text ? text : "游戏框架创建失败", nullptr, kInformationStyle);
    std::fprintf(stderr, "mabrel: %s\n", text ? text : "start-up failed");
    DestroyWindow();
    return FALSE;
  }
  m_GameClientView.ShowWindow(SW_SHOW);
  // RectifyControl does nothing until this is set, so layout requests from the set-up above,
  // before all the parts exist, are ignored. It must be true before the call near the end of this
  // method.
  m_bFrameReady = true;
  m_pChatBar->ShowWindow(SW_SHOW);
  // Over the view, which was made first.
  for (CWnd* w : {static_cast<CWnd*>(m_pChatBar.get()), static_cast<CWnd*>(&m_btOption),
                  static_cast<CWnd*>(&m_btSound)})
    w->BringWindowToTop();
  // A screen no wider than 800 cannot hold the 1024-wide window, so there it is maximised.
  if (GetSystemMetrics(SM_CXSCREEN) <= 800) {
    ShowViewControl(true);
    MaxSizeWindow();
  } else {
    FitToScreen();
  }
  CSkinWndObject::OnSettingChange();
  CRect client;
  GetClientRect(&client);
  CRgn region;
  // GDI leaves the right and bottom edges out of a region, hence the + 1.
  region.CreateRoundRectRgn(client.left, client.top, client.right + 1, client.bottom + 1, 5, 5);
  // The system owns the region once it is set, so Detach keeps the CRgn from deleting it at the
  // end of the method.
  SetWindowRgn(static_cast<HRGN>(region.Detach()), TRUE);
  RectifyControl(client.Width(), client.Height());
  ShowWindow(SW_SHOW);
  return TRUE;
}

bool CGameClientDlg::InitGameClient() {
  ShowTitleAndIcon();
  // This result is that of the InitClient step, so missing tile pictures end the start-up.
  return g_TileResource.LoadResource(kMabrelTiles.pictures);
}

void CGameClientDlg::OnDestroy() {
  // The die timers and the message output are withdrawn before the base takes the window down, so
  // neither a die tick nor a line for the log comes in afterwards.
  KillTimer(IDT_DICE);
  KillTimer(IDT_DICE_DONE);
  SetMessageOutput(nullptr);
  CClientDlgBase::OnDestroy();
}

// The view fills the window inside the skin's frame; the chat bar lies over
// its bottom right corner; the frame's option and sound buttons sit at the
// top right; the frame's own chat window and splitter are not shown (the
// chat bar's log takes the lines).
void CGameClientDlg::RectifyControl(int width, int height) {
  // Sizes of zero, as for a minimised window, are skipped, since the positions below would come
  // out negative.
  if (!m_bFrameReady || width <= 0 || height <= 0) return;
  for (CWnd* w : {static_cast<CWnd*>(&m_VorSplitter), static_cast<CWnd*>(&m_ChatMessage)}) {
    w->EnableWindow(FALSE);
    w->ShowWindow(SW_HIDE);
  }
  const int left = GetXExcursionPos(), top = GetYExcursionPos();
  // Holds back painting while the view moves. Only one window at a time can be locked, so the
  // unlock has to follow at once.
  LockWindowUpdate();
  m_GameClientView.MoveWindow(left, top, width - left, height - top);
  UnlockWindowUpdate();
  // Both buttons are measured from the right edge: the options end at width - 106, 6 pixels before
  // the sound button, which ends 4 pixels short of the edge.
  m_btOption.MoveWindow(width - 186, top + 4, 80, 26);
  m_btSound.MoveWindow(width - 100, top + 4, 96, 26);
  for (CWnd* w : {static_cast<CWnd*>(&m_btOption), static_cast<CWnd*>(&m_btSound)}) w->ShowWindow(SW_SHOW);
  if (m_pChatBar && m_pChatBar->GetSafeHwnd()) {
    // The chat bar keeps its own size and is only moved, 3 pixels from the right edge and 4 from
    // the bottom.
    CRect bar;
    m_pChatBar->GetWindowRect(&bar);
    m_pChatBar->MoveWindow(width - bar.Width() - 3, height - bar.Height() - 4, bar.Width(), bar.Height());
  }
  Invalidate(FALSE);
}

void CGameClientDlg::ShowGameOptions() {
  mahjong::COptionDialog dialog(kMabrelOptions);
  RunOptionDialog(dialog);
}

void CGameClientDlg::ResetGameClient() {
  // Brings the table state back to an empty table. INVALID_CHAIR means nobody, and 0 stands for no
  // tile and no offer. The view is not touched here; ClearTable does that.
  m_wBankerUser = m_wCurrentUser = INVALID_CHAIR;
  m_cbActionMask = m_cbActionTile = 0;
  m_Wall = mahjong::CWallModel{};
  std::memset(m_cbTileIndex, 0, sizeof m_cbTileIndex);
  std::memset(m_cbMeldCount, 0, sizeof m_cbMeldCount);
  std::memset(m_MeldItems, 0, sizeof m_MeldItems);
  m_wOutTileUser = INVALID_CHAIR;
  m_cbOutTile = 0;
  std::memset(m_cbDiscardCount, 0, sizeof m_cbDiscardCount);
  std::memset(m_cbDiscardTiles, 0, sizeof m_cbDiscardTiles);
  m_cbSeaBottomLock = m_cbSeaBottomTile = 0;
  m_bTrustee = 0;
  m_wTimeOutCount = 0;
}

// ---- helpers -----------------------------------------------------------------------------

void CGameClientDlg::SendRequest(const Request& request) {
  // A watcher never sends anything. The check stands here so that callers such as the die timer
  // need none of their own.
  if (!IsPlaying()) return;
  if (request.cbData.empty())
    SendData(request.wSubCmd);
  else
    SendData(request.wSubCmd, request.cbData.data(), static_cast<WORD>(request.cbData.size()));
}

// An empty chair gives an empty name, so callers need not check for one.
std::string CGameClientDlg::UserName(WORD chair) const {
  const tagUserData* user = GetUserData(chair);
  return user ? textcodec::GbkFieldToUtf8(user->szName, sizeof user->szName) : std::string();
}

void CGameClientDlg::PlayTileVoice(BYTE tile) {
  // The discarder speaks. In Discard no tile lies in the middle yet, so the voice falls back to
  // the player's own chair.
  const WORD speaker = m_wOutTileUser < GAME_PLAYER ? m_wOutTileUser : MeChair();
  const tagUserData* user = GetUserData(speaker);
  // The seed is the time in seconds, so calls within one second pick the same variant, 1 or 2.
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  const std::string path = TileVoicePath(user ? user->cbGender : 0, tile, 1 + std::rand() % 2);
  if (!path.empty()) PlaySoundFile(path);
}

void CGameClientDlg::PlayActionVoice(BYTE action) {
  // The speaker is m_wOperateUser, which has to be set before the call. A discard resets it, and
  // then no action is spoken.
  if (m_wOperateUser >= GAME_PLAYER) return;
  const tagUserData* user = GetUserData(m_wOperateUser);
  const std::string path = ActionVoicePath(user ? user->cbGender : 0, action);
  if (!path.empty()) PlaySoundFile(path);
}

void CGameClientDlg::ShowWall() {
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    const auto& side = m_Wall.SideOf(chair);
    m_GameClientView.m_WallTiles[ViewOf(chair)].SetTakenCounts(side.front, side.back,
                                                               mahjong::CWallModel::kSideTiles);
  }
}

void CGameClientDlg::DrawWallTile(bool fromHead) {
  // The model changes first, as ShowWall reads the counts of all four sides from it.
  m_Wall.Take(fromHead);
  ShowWall();
}

void CGameClientDlg::ShowMyHand(BYTE current) {
  BYTE tiles[MAX_HAND] = {};
  // The hand is rebuilt from the counts each time. With tiles 1 2 2 3 and current 2, the first 2
  // is rotated to the end, giving 1 2 3 2. The count drops to 3 and the last 2 is shown apart.
  std::size_t count = Rules::HistogramToTiles(m_cbTileIndex, tiles);
  if (current != 0) {
    // The current tile is one of the counted ones, held apart.
    auto it = std::find(tiles, tiles + count, current);
    if (it != tiles + count) {
      std::rotate(it, it + 1, tiles + count);
      --count;
    } else {
      // A current tile the hand does not hold is not shown.
      current = 0;
    }
  }
  // With 14 tiles left and none held apart, the last one takes the place of the drawn tile,
  // because the hand proper has room for 13.
  if (count > kHandTiles) {
    current = tiles[count - 1];
    count = kHandTiles;
  }
  m_GameClientView.m_HandControl.SetHandTiles(tiles, static_cast<WORD>(count), current);
}

void CGameClientDlg::ShowMeld(WORD chair, int index, bool faceUp) {
  const tagMeldItem& meld = m_MeldItems[chair][index];
  BYTE tiles[kMeldTiles] = {};
  // The number of tiles follows from the meld's kind: three for a chi or a peng, four for a gang.
  const int n = Rules::GetMeldTiles(meld.cbKind, meld.cbCenterTile, tiles);
  CMeldTiles& display = m_GameClientView.m_MeldTiles[ViewOf(chair)][index];
  display.SetTiles(tiles, static_cast<WORD>(n));
  display.m_cbFaces = faceUp ? 1 : 0;
}

void CGameClientDlg::ShowOpponentHand(WORD chair, bool drawn) {
  if (COpponentHand* hand = m_GameClientView.OpponentOf(ViewOf(chair))) {
    // Each meld takes three tiles off the thirteen, a gang as well, since its fourth is made up by
    // an extra draw. Two melds leave 7, and the lower limit of 0 keeps the count from going
    // negative.
    const int count = std::max(0, kHandTiles - 3 * m_cbMeldCount[chair]);
    hand->SetTileCount(static_cast<WORD>(count), drawn ? 1 : 0);
  }
}

// Moves the tile in the middle to its owner's pile. The next draw calls it, as that shows nobody
// claimed the tile; a claim clears the two members first, so the tile never gets here. Clearing
// them at the end makes a second call do nothing.
void CGameClientDlg::SettleOutTile() {
  if (m_wOutTileUser >= GAME_PLAYER || m_cbOutTile == 0) {
    m_wOutTileUser = INVALID_CHAIR;
    m_cbOutTile = 0;
    return;
  }
  const WORD chair = m_wOutTileUser;
  // A full list takes no more tiles, which keeps the write inside the array.
  if (m_cbDiscardCount[chair] < MAX_DISCARD) m_cbDiscardTiles[chair][m_cbDiscardCount[chair]++] = m_cbOutTile;
  m_GameClientView.m_DiscardTiles[ViewOf(chair)].AddTile(m_cbOutTile);
  m_GameClientView.SetDiscardMark(ViewOf(chair));
  m_GameClientView.SetOutCardInfo(kNoSeat, 0);
  m_wOutTileUser = INVALID_CHAIR;
  m_cbOutTile = 0;
}

void CGameClientDlg::ShowOffer(BYTE tile, BYTE mask) {
  tagGangInfo gang{};
  if (mask & (ACT_GANG | MELD_FOUR)) {
    // With nobody on turn the offer concerns another player's discard, so that tile is the only
    // gang possible. On the player's own turn, or without a tile, the hand and melds are searched,
    // as there may be several.
    if (m_wCurrentUser == INVALID_CHAIR && tile != 0) {
      gang.cbCount = 1;
      gang.cbTiles[0] = tile;
    } else if (IsMe(m_wCurrentUser) || tile == 0) {
      const WORD me = MeChair();
      const auto melds = me < GAME_PLAYER ? CGameRules::MeldList(m_MeldItems[me], m_cbMeldCount[me])
                                          : CGameRules::MeldList();
      CGameRules::AnalyseGangTiles(m_cbTileIndex, melds, gang);
    }
  }
  m_GameClientView.m_ClaimWindow.SetControlInfo(tile, mask, gang.cbTiles, std::min<int>(gang.cbCount, MAX_GANG));
}

// Clears the pictures only. Callers that start a new hand also reset the m_ members, or the next
// Show method would bring the old tiles back.
void CGameClientDlg::ClearTable() {
  CGameClientView& v = m_GameClientView;
  v.SetDiscardMark(kNoSeat);
  v.SetNoWinner(false);
  v.SetSeaBottomPrompt(false);
  v.SetPromptFlags(false, false);
  v.SetUserAction(kNoSeat, 0);
  v.SetBankerUser(kNoSeat);
  v.SetOutCardInfo(kNoSeat, 0);
  for (int s = 0; s < kViewSeats; ++s) {
    v.m_TableTiles[s].SetTiles(nullptr, 0);
    v.m_DiscardTiles[s].Reset();
    for (CMeldTiles& meld : v.m_MeldTiles[s]) meld.SetTiles(nullptr, 0);
    v.m_WallTiles[s].SetTakenCounts(0, 0, mahjong::CWallModel::kSideTiles);
  }
  for (COpponentHand& hand : v.m_OpponentHand) hand.SetTileCount(0, 0);
  v.m_HandControl.SetHandTiles(nullptr, 0, 0);
}

// ---- requests ----------------------------------------------------------------------------

LRESULT CGameClientDlg::OnStart(WPARAM, LPARAM) {
  if (!IsPlaying()) return 0;
  KillGameTimer(IDT_START);
  CGameClientView& v = m_GameClientView;
  for (CWnd* w : {static_cast<CWnd*>(&v.StartButton()), static_cast<CWnd*>(&v.TakeButton()),
                  static_cast<CWnd*>(&v.DeclineButton()), static_cast<CWnd*>(&v.m_ClaimWindow),
                  static_cast<CWnd*>(&v.m_ScoreWindow)})
    if (w->GetSafeHwnd()) w->ShowWindow(SW_HIDE);
  ClearTable();
  m_wCurrentUser = INVALID_CHAIR;
  m_wOutTileUser = INVALID_CHAIR;
  m_cbOutTile = 0;
  std::memset(m_cbDiscardCount, 0, sizeof m_cbDiscardCount);
  std::memset(m_cbDiscardTiles, 0, sizeof m_cbDiscardTiles);
  std::memset(m_cbMeldCount, 0, sizeof m_cbMeldCount);
  std::memset(m_MeldItems, 0, sizeof m_MeldItems);
  std::memset(m_cbTileIndex, 0, sizeof m_cbTileIndex);
  m_Wall = mahjong::CWallModel{};
  // Sent last, so that the records that answer it find the old hand already cleared.
  SendUserReady(nullptr, 0);
  return 0;
}

void CGameClientDlg::Discard(BYTE tile) {
  // The discard is shown at once without waiting for the server, and Handle(tagOutCard) skips the
  // player's own tile when it comes back. Doing the work in both places would take the tile from
  // the hand twice.
  m_cbActionMask = m_cbActionTile = 0;
  // With nobody on turn, OnOutCard refuses a second click until the server gives the turn again.
  m_wCurrentUser = INVALID_CHAIR;
  m_cbSeaBottomLock = 0;
  Rules::RemoveTile(m_cbTileIndex, tile);
  ShowMyHand(0);
  KillGameTimer(IDT_OPERATE);
  CGameClientView& v = m_GameClientView;
  v.SetPromptFlags(false, false);
  v.SetUserAction(kNoSeat, 0);
  if (tile != 0x35) v.SetOutCardInfo(ViewOf(MeChair()), tile);
  v.m_ClaimWindow.ShowWindow(SW_HIDE);
  PlayTileVoice(tile);
  SendRequest(BuildOutCard(tile));
}

LRESULT CGameClientDlg::OnOutCard(WPARAM wp, LPARAM) {
  if (!IsPlaying() || !IsMe(m_wCurrentUser)) return 0;
  const BYTE tile = static_cast<BYTE>(wp);
  // Only a tile the player holds; under the sea-bottom lock only that tile.
  if (wp > 0xFF || !mahjong::IsValidTile(tile) || m_cbTileIndex[Rules::TileToIndex(tile)] == 0) return 0;
  if (m_cbSeaBottomLock && tile != m_cbSeaBottomTile) return 0;
  Discard(tile);
  return 0;
}

void CGameClientDlg::GiveUpOffer() {
  AnswerOffer(ACT_NULL, 0);
}

void CGameClientDlg::AnswerOffer(BYTE action, BYTE tile) {
  // The offer is forgotten before the answer goes out, so a later countdown tick finds nothing
  // left to answer.
  m_cbActionMask = m_cbActionTile = 0;
  KillGameTimer(IDT_OPERATE);
  m_GameClientView.SetPromptFlags(false, true);
  m_GameClientView.m_ClaimWindow.ShowWindow(SW_HIDE);
  SendRequest(BuildOperate(action, tile));
}

LRESULT CGameClientDlg::OnOperate(WPARAM wp, LPARAM lp) {
  if (!IsPlaying()) return 0;
  const BYTE action = static_cast<BYTE>(wp);
  // Passing an offer on the own turn: the player goes on to discard.
  if (IsMe(m_wCurrentUser) && action == ACT_NULL) {
    // Nothing is sent here, and the countdown goes on running for the discard the player still
    // owes.
    m_GameClientView.m_ClaimWindow.ShowWindow(SW_HIDE);
    return 0;
  }
  AnswerOffer(action, static_cast<BYTE>(lp));
  return 0;
}

LRESULT CGameClientDlg::OnSeaBottom(WPARAM wp, LPARAM) {
  KillGameTimer(IDT_SEA_BOTTOM);
  // A wp of 0 passes true to the request and any other value false. The countdown passes 1 when it
  // runs out.
  SendRequest(BuildSeaBottom(wp == 0, m_wCurrentUser));
  m_GameClientView.TakeButton().ShowWindow(SW_HIDE);
  m_GameClientView.DeclineButton().ShowWindow(SW_HIDE);
  m_GameClientView.SetSeaBottomPrompt(false);
  return 0;
}

void CGameClientDlg::SetTrustee(bool on) {
  // The count must go back to 0 here. If it stayed at 1, switching the trustee off would turn it
  // on again at the next tick of an operate countdown.
  m_wTimeOutCount = 0;
  m_bTrustee = on ? 1 : 0;
  m_GameClientView.SetTrusteeImage(on);
  InsertSystemString(on ? kTrusteeOnLine : kTrusteeOffLine);
  SendRequest(BuildTrustee(on));
}

LRESULT CGameClientDlg::OnTrustee(WPARAM, LPARAM) {
  if (!IsPlaying()) return 0;
  SetTrustee(m_bTrustee == 0);
  return 0;
}

// ---- countdowns and the die --------------------------------------------------------------

bool CGameClientDlg::OnSeatTimer(WORD chair, UINT seconds, UINT id) {
  // Called for each tick of a seat's countdown, with the seconds left. False is returned when the
  // countdown has been dealt with and true while it goes on. Countdowns of other chairs pass
  // through here too, hence the tests for mine.
  const bool mine = IsMe(chair) && IsPlaying();
  switch (id) {
    case IDT_START:
      if (seconds == 0) {
        if (mine) OnStart();
        return false;
      }
      if (seconds <= 5) PlaySoundFile(kSoundGameWarn);
      return true;
    case IDT_OPERATE: {
      if (!IsPlaying()) return seconds != 0;
      // The first time-out raises the count to 1 and shows a line. The next operate tick,
      // whichever chair it counts for, then switches the trustee on, and from there the player's
      // turns are answered at their first tick without waiting.
      if (m_wTimeOutCount >= 1 && !m_bTrustee) SetTrustee(true);
      if (seconds == 0 || m_bTrustee) {
        if (!IsMe(chair)) return false;
        if (!m_bTrustee && ++m_wTimeOutCount == 1) InsertSystemString(kTimeOutLine);
        // A win is taken for the player only under the trustee. A plain time-out discards or
        // passes, even when a win was offered.
        const bool hu = (m_cbActionMask & ACT_HU) && m_bTrustee;
        if (IsMe(m_wCurrentUser)) {
          const CHandTileControl& hand = m_GameClientView.m_HandControl;
          BYTE tile = hand.m_cbCurrentTile;
          if (hu) {
            AnswerOffer(ACT_HU, tile);
          } else {
            // Without a drawn tile the rightmost hand tile goes.
            if (tile == 0 && hand.m_wHandCount > 0) tile = hand.m_Slots[hand.m_wHandCount - 1].tile;
            // Under the lock OnOutCard accepts no other tile, so any other choice would leave the
            // turn unanswered.
            if (m_cbSeaBottomLock) tile = m_cbSeaBottomTile;
            OnOutCard(tile);
          }
        } else if (m_cbActionMask != 0) {
          if (hu)
            AnswerOffer(ACT_HU, m_cbActionTile);
          else
            GiveUpOffer();
        }
        return false;
      }
      if (mine && seconds <= 3) PlaySoundFile(kSoundGameWarn);
      return true;
    }
    case IDT_SEA_BOTTOM:
      // Only the player offered the tile answers, and only he hears the warning.
      if (seconds == 0) {
        if (mine) OnSeaBottom(1);
        return false;
      }
      if (mine && seconds <= 10) PlaySoundFile(kSoundGameWarn);
      return true;
    default: return true;
  }
}

void CGameClientDlg::OnTimer(UINT_PTR id) {
  if (id == IDT_DICE) {
    // The die redraws on each tick until the count reaches kDiceRollTicks. The count then returns
    // to 0 for the next throw and a second timer takes over.
    if (++m_nDiceTicks < kDiceRollTicks) {
      m_GameClientView.UpdateGameView(nullptr);
      return;
    }
    m_nDiceTicks = 0;
    KillTimer(IDT_DICE);
    m_GameClientView.UpdateGameView(nullptr);
    // The thrown faces stay a moment before the server hears of it.
    SetTimer(IDT_DICE_DONE, kDiceDoneMs, nullptr);
    return;
  }
  if (id == IDT_DICE_DONE) {
    // Windows timers repeat until killed, so this one is stopped first and the request goes out
    // once per throw.
    KillTimer(IDT_DICE_DONE);
    SendRequest(BuildDiceDone());
    return;
  }
  CClientDlgBase::OnTimer(id);
}

// ---- records -----------------------------------------------------------------------------

bool CGameClientDlg::OnGameCommand(WORD sub, const void* data, WORD size) {
  ServerRecord record;
  const ReadResult result = ReadServerMessage(sub, data, size, record);
  // The generic lambda hands the record on with its own type, and overload resolution picks the
  // matching Handle.
  return common::DispatchRecord(result, record, [this](const auto& r) { return Handle(r); });
}

bool CGameClientDlg::OnGameScene(BYTE status, bool, const void* data, WORD size) {
  SceneRecord record;
  const ReadResult result = ReadScene(status, data, size, record);
  return common::DispatchRecord(result, record, [this](const auto& r) { return Handle(r); });
}

// The table between two hands. A seated player gets the start button and a countdown that presses
// it for him at zero, while a watcher only sees the full wall.
bool CGameClientDlg::Handle(const tagSceneFree& r) {
  m_wBankerUser = r.wBankerUser;
  CGameClientView& v = m_GameClientView;
  v.m_HandControl.m_cbFaces = 1;
  for (auto& wall : v.m_WallTiles) wall.SetTakenCounts(0, 0, mahjong::CWallModel::kSideTiles);
  if (IsPlaying()) {
    v.StartButton().ShowWindow(SW_SHOW);
    v.StartButton().SetFocus();
    v.TrusteeButton().EnableWindow(TRUE);
    SetGameTimer(MeChair(), IDT_START, kCountdownSeconds);
  }
  v.SetDiscardMark(kNoSeat);
  v.UpdateGameView(nullptr);
  return true;
}

bool CGameClientDlg::Handle(const tagScenePlay& r) {
  CGameClientView& v = m_GameClientView;
  const WORD me = MeChair();
  SetGameStatus(GS_PLAYING);
  m_wBankerUser = r.wBankerUser;
  m_wCurrentUser = r.wCurrentUser;
  // A chair out of range or a tile of 0 counts as no tile in the middle. Both members are then
  // emptied together, as SettleOutTile and the display below rely on the pair.
  m_wOutTileUser = r.wOutTileUser < GAME_PLAYER && r.cbOutTile != 0 ? r.wOutTileUser : INVALID_CHAIR;
  m_cbOutTile = m_wOutTileUser != INVALID_CHAIR ? r.cbOutTile : 0;
  std::memcpy(m_cbDiscardCount, r.cbDiscardCount, sizeof m_cbDiscardCount);
  std::memcpy(m_cbDiscardTiles, r.cbDiscardTiles, sizeof m_cbDiscardTiles);
  // A chair number outside the table must not index the array, so it is tested first.
  m_bTrustee = me < GAME_PLAYER && r.cbTrustee[me] ? 1 : 0;
  m_wTimeOutCount = 0;
  v.SetTrusteeImage(m_bTrustee != 0);
  std::memcpy(m_cbMeldCount, r.cbMeldCount, sizeof m_cbMeldCount);
  std::memcpy(m_MeldItems, r.MeldItem, sizeof m_MeldItems);
  std::memset(m_cbTileIndex, 0, sizeof m_cbTileIndex);
  Rules::TilesToHistogram(std::span<const uint8_t>(r.cbTileData, r.cbTileCount), m_cbTileIndex);
  v.SetBankerUser(ViewOf(m_wBankerUser));

  // ShowMeld, ShowOpponentHand and the piles read the members copied above, so those copies have
  // to come first.
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair)
    for (int i = 0; i < m_cbMeldCount[chair]; ++i) {
      const tagMeldItem& meld = m_MeldItems[chair][i];
      // A gang whose tiles all came from its owner is laid face down here.
      const bool concealedGang = (meld.cbKind & (MELD_FOUR | ACT_GANG)) && meld.wProvideUser == chair;
      ShowMeld(chair, i, !concealedGang);
    }
  // The last of the player's tiles is the one drawn: it is held apart.
  const bool onTurn = IsMe(m_wCurrentUser) && r.cbTileCount > 0;
  ShowMyHand(onTurn ? r.cbTileData[r.cbTileCount - 1] : 0);
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    if (!IsMe(chair)) ShowOpponentHand(chair, chair == m_wCurrentUser);
    CDiscardTiles& pile = v.m_DiscardTiles[ViewOf(chair)];
    pile.Reset();
    for (int i = 0; i < m_cbDiscardCount[chair]; ++i) pile.AddTile(m_cbDiscardTiles[chair][i]);
  }
  if (IsPlaying()) {
    v.m_HandControl.m_cbSelectable = 1;
    v.m_HandControl.m_cbFaces = 1;
    v.TrusteeButton().EnableWindow(TRUE);
  }
  // The wall is worked out again from the banker, the dice and the number of tiles left, since the
  // record does not carry it side by side.
  RestoreWall(m_Wall, m_wBankerUser, r.cbDieA, r.cbDieB, r.cbLeftTileCount);
  ShowWall();
  if (m_wOutTileUser != INVALID_CHAIR) v.SetOutCardInfo(ViewOf(m_wOutTileUser), m_cbOutTile);
  if (IsPlaying() && r.cbActionMask != 0) {
    m_cbActionMask = r.cbActionMask;
    m_cbActionTile = r.cbActionTile;
    ShowOffer(r.cbActionTile, r.cbActionMask);
    // A claim offer comes while nobody is on turn, so the countdown is the player's own. Otherwise
    // the one below runs for the chair on turn, and only one of the two is started.
    if (m_wCurrentUser == INVALID_CHAIR) SetGameTimer(me, IDT_OPERATE, kCountdownSeconds);
  }
  if (m_wCurrentUser < GAME_PLAYER) SetGameTimer(m_wCurrentUser, IDT_OPERATE, kCountdownSeconds);
  v.SetDiscardMark(m_wOutTileUser != INVALID_CHAIR ? ViewOf(m_wOutTileUser) : kNoSeat);
  v.StartMarkTimer();
  v.UpdateGameView(nullptr);
  return true;
}

bool CGameClientDlg::Handle(const tagGameStart& r) {
  CGameClientView& v = m_GameClientView;
  const WORD me = MeChair();
  SetGameStatus(GS_PLAYING);
  v.SetCurrentUser(kNoSeat);
  m_cbSeaBottomLock = m_cbSeaBottomTile = 0;
  m_cbActionMask = m_cbActionTile = 0;
  m_wBankerUser = r.wBankerUser;
  m_wCurrentUser = r.wCurrentUser;
  m_wOutTileUser = INVALID_CHAIR;
  m_cbOutTile = 0;
  std::memset(m_cbDiscardCount, 0, sizeof m_cbDiscardCount);
  std::memset(m_cbDiscardTiles, 0, sizeof m_cbDiscardTiles);
  std::memset(m_cbMeldCount, 0, sizeof m_cbMeldCount);
  std::memset(m_MeldItems, 0, sizeof m_MeldItems);
  std::memset(m_cbTileIndex, 0, sizeof m_cbTileIndex);
  const bool banker = IsMe(m_wBankerUser);
  // The banker starts with 14 tiles and the others with 13. The fourteenth, cbTileData[13], is
  // shown apart below like a drawn tile.
  Rules::TilesToHistogram(std::span<const uint8_t>(r.cbTileData, banker ? 14 : 13), m_cbTileIndex);
  v.m_HandControl.m_cbSelectable = IsPlaying() ? 1 : 0;
  v.m_ScoreWindow.ShowWindow(SW_HIDE);
  // A watcher's table still shows the last hand.
  if (!IsPlaying()) ClearTable();
  // A concealed gang of the last hand may have left its place face down.
  for (auto& seat : v.m_MeldTiles)
    for (CMeldTiles& meld : seat) meld.m_cbFaces = 1;
  v.SetBankerUser(ViewOf(m_wBankerUser));
  v.SetDiscardMark(kNoSeat);
  DealWall(m_Wall, m_wBankerUser, r.cbDieA, r.cbDieB);
  ShowWall();
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    if (IsMe(chair))
      v.m_HandControl.SetHandTiles(r.cbTileData, kHandTiles, banker ? r.cbTileData[13] : 0);
    else
      ShowOpponentHand(chair, chair == m_wBankerUser);
  }
  if (IsPlaying()) {
    if (IsMe(m_wCurrentUser)) v.SetPromptFlags(true, false);
    if (r.cbActionMask != 0) {
      m_cbActionMask = r.cbActionMask;
      m_cbActionTile = 0;
      // Tile 0 makes ShowOffer search the whole hand, as no single tile caused the offer.
      ShowOffer(0, r.cbActionMask);
      SetGameTimer(me, IDT_OPERATE, kCountdownSeconds);
    }
  }
  v.UpdateGameView(nullptr);
  if (IsPlaying()) ActiveGameFrame();
  PlaySoundFile(kSoundGameStart);
  if (m_wCurrentUser < GAME_PLAYER) {
    v.SetCurrentUser(kNoSeat);
    SetGameTimer(m_wCurrentUser, IDT_OPERATE, kCountdownSeconds);
  }
  return true;
}

bool CGameClientDlg::Handle(const tagOutCard& r) {
  CGameClientView& v = m_GameClientView;
  // These four are set before the early return, so that a player's own discard is also recorded as
  // the tile in the middle, for claims and for SettleOutTile.
  m_wCurrentUser = INVALID_CHAIR;
  m_wOutTileUser = r.wOutCardUser;
  m_cbOutTile = r.cbOutTile;
  m_wOperateUser = INVALID_CHAIR;
  // The player's own discard was shown when it was made.
  if (IsMe(r.wOutCardUser) && IsPlaying()) return true;
  KillGameTimer(IDT_OPERATE);
  PlayTileVoice(r.cbOutTile);
  v.SetUserAction(kNoSeat, 0);
  const WORD seat = ViewOf(r.wOutCardUser);
  v.SetOutCardInfo(seat, r.cbOutTile);
  // Only a watcher gets here with his own chair, since a player has returned above. The tile still
  // has to leave the hand he watches.
  if (IsMe(r.wOutCardUser)) {
    Rules::RemoveTile(m_cbTileIndex, r.cbOutTile);
    ShowMyHand(0);
  } else if (COpponentHand* hand = v.OpponentOf(seat)) {
    hand->SetDrawnTile(0);
  }
  return true;
}

bool CGameClientDlg::Handle(const tagSendCard& r) {
  CGameClientView& v = m_GameClientView;
  m_wCurrentUser = r.wCurrentUser;
  m_cbSeaBottomLock = r.cbSeaBottom ? 1 : 0;
  // m_wCurrentUser already names the drawer, but settling goes by m_wOutTileUser, so the tile
  // lands on the discarder's pile.
  SettleOutTile();
  if (r.cbTileData != 0) {
    if (r.cbSeaBottom) m_cbSeaBottomTile = r.cbTileData;
    if (IsMe(m_wCurrentUser)) {
      // The tile is counted before the hand is shown, because ShowMyHand holds a tile apart only
      // if it finds it among the counted ones.
      ++m_cbTileIndex[Rules::TileToIndex(r.cbTileData)];
      ShowMyHand(r.cbTileData);
    } else if (COpponentHand* hand = v.OpponentOf(ViewOf(m_wCurrentUser))) {
      hand->SetDrawnTile(1);
    }
    DrawWallTile(r.cbFromBack == 0);
  }
  if (IsMe(m_wCurrentUser) && IsPlaying()) {
    ActiveGameFrame();
    // The draw's offer, or none: an earlier one is over.
    m_cbActionMask = r.cbActionMask;
    // The tile is kept only together with an offer. Without one, 0 keeps an old tile from being
    // used in a later answer.
    m_cbActionTile = r.cbActionMask != 0 ? r.cbTileData : 0;
    if (r.cbActionMask != 0) ShowOffer(r.cbTileData, r.cbActionMask);
  }
  v.UpdateGameView(nullptr);
  // The sea-bottom offer was answered: its countdown, whoever's it was, ends
  // here, and none starts.
  if (r.cbSeaBottom) {
    KillGameTimer(0);
    return true;
  }
  if (IsMe(m_wCurrentUser) && IsPlaying()) v.SetPromptFlags(true, false);
  v.SetCurrentUser(ViewOf(m_wCurrentUser));
  SetGameTimer(m_wCurrentUser, IDT_OPERATE, kCountdownSeconds);
  return true;
}

// A chance to claim another's discard. That discard left nobody on turn, so ShowOffer takes the
// tile itself as the gang tile.
bool CGameClientDlg::Handle(const tagOperateNotify& r) {
  if (!IsPlaying() || r.cbActionMask == 0) return true;
  m_cbActionMask = r.cbActionMask;
  m_cbActionTile = r.cbActionTile;
  ShowOffer(r.cbActionTile, r.cbActionMask);
  ActiveGameFrame();
  m_GameClientView.SetCurrentUser(kNoSeat);
  SetGameTimer(MeChair(), IDT_OPERATE, kCountdownSeconds);
  return true;
}

bool CGameClientDlg::Handle(const tagOperateResult& r) {
  CGameClientView& v = m_GameClientView;
  const WORD c = r.wOperateUser, p = r.wProvideUser;
  const BYTE a = r.cbOperateCode, t = r.cbOperateTile;
  m_wOperateUser = c;
  // The claims are decided: whatever was offered to the player is over.
  m_cbActionMask = m_cbActionTile = 0;
  // After ACT_NULL the tile stays in the middle, and the next draw moves it to the pile.
  if (a != ACT_NULL) {
    // The claimed tile leaves the middle and never reaches a pile.
    m_wOutTileUser = INVALID_CHAIR;
    m_cbOutTile = 0;
  }
  if (a & ACT_GANG) {
    m_wCurrentUser = INVALID_CHAIR;
    int index = -1;
    // A gang on a tile that already has a peng turns that meld into the gang, and the number of
    // melds stays the same. Without a peng a new meld is added.
    for (int i = 0; i < m_cbMeldCount[c]; ++i)
      if (m_MeldItems[c][i].cbKind == ACT_PENG && m_MeldItems[c][i].cbCenterTile == t) index = i;
    if (index >= 0) {
      tagMeldItem& meld = m_MeldItems[c][index];
      meld.cbPublic = 1;
      meld.cbKind = a;
      meld.wProvideUser = p;
      ShowMeld(c, index, true);
    } else {
      // The list of melds is full, so the record is refused before anything is written past it.
      if (m_cbMeldCount[c] >= MAX_MELD) return false;
      index = m_cbMeldCount[c]++;
      // The third field is 1 when the tile came from another chair. A concealed gang gets 0 and is
      // shown face up only to its owner.
      m_MeldItems[c][index] = tagMeldItem{a, t, static_cast<uint8_t>(p != c ? 1 : 0), p};
      ShowMeld(c, index, IsMe(c) || p != c);
    }
    if (IsMe(c)) {
      // A gang uses all four copies of its tile, so the count becomes 0 whether one, three or four
      // of them were still in the hand.
      if (const uint8_t kind = Rules::TileToIndex(t); kind < mahjong::MAX_INDEX) m_cbTileIndex[kind] = 0;
      ShowMyHand(0);
    } else {
      ShowOpponentHand(c, false);
    }
  } else if (BYTE meld[kMeldTiles] = {}; Rules::GetMeldTiles(a, t, meld) == 3) {
    // A chi or a peng; a code that makes no meld (a win) leaves the melds.
    if (m_cbMeldCount[c] >= MAX_MELD) return false;
    // Whoever made the meld must discard without drawing, so the turn goes to him and his
    // countdown starts below.
    m_wCurrentUser = c;
    const int index = m_cbMeldCount[c]++;
    m_MeldItems[c][index] = tagMeldItem{a, t, 1, p};
    ShowMeld(c, index, true);
    if (IsMe(c)) {
      // The meld's tiles but the claimed one leave the hand.
      Rules::RemoveTilesFromList(std::span<uint8_t>(meld, 3), std::span<const uint8_t>(&t, 1));
      Rules::RemoveTiles(m_cbTileIndex, std::span<const uint8_t>(meld, 2));
      BYTE hand[MAX_HAND] = {};
      const std::size_t count = Rules::HistogramToTiles(m_cbTileIndex, hand);
      // After a chi or peng no tile was drawn, so the last of the hand is shown in the drawn
      // tile's place.
      ShowMyHand(count > 0 ? hand[count - 1] : 0);
    } else {
      ShowOpponentHand(c, true);
    }
  }
  v.SetOutCardInfo(kNoSeat, 0);
  v.m_ClaimWindow.ShowWindow(SW_HIDE);
  v.SetUserAction(ViewOf(c), a);
  v.SetPromptFlags(IsMe(m_wCurrentUser) && IsPlaying(), false);
  v.UpdateGameView(nullptr);
  PlayActionVoice(a);
  // After a gang nobody is on turn, so no countdown starts until the extra tile is dealt.
  if (m_wCurrentUser < GAME_PLAYER) {
    v.SetCurrentUser(ViewOf(m_wCurrentUser));
    SetGameTimer(m_wCurrentUser, IDT_OPERATE, kCountdownSeconds);
  }
  return true;
}

bool CGameClientDlg::Handle(const tagSeaBottom& r) {
  CGameClientView& v = m_GameClientView;
  m_wCurrentUser = r.wSeaBottomUser;
  // The lock is set before the tile is known. Handle(tagSendCard) fills in m_cbSeaBottomTile when
  // the tile is dealt and renews the lock from its own record.
  m_cbSeaBottomLock = 1;
  if (IsMe(m_wCurrentUser) && IsPlaying()) {
    v.SetSeaBottomPrompt(true);
    v.TakeButton().ShowWindow(SW_SHOW);
    v.DeclineButton().ShowWindow(SW_SHOW);
  }
  v.UpdateGameView(nullptr);
  PlaySoundFile(kSoundGameWarn);
  // Each client runs this countdown for the chair that was offered the tile, but OnSeatTimer
  // answers only for that player.
  SetGameTimer(m_wCurrentUser, IDT_SEA_BOTTOM, kCountdownSeconds);
  return true;
}

bool CGameClientDlg::Handle(const tagGameEnd& r) {
  CGameClientView& v = m_GameClientView;
  const WORD me = MeChair();
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    char line[128];
    std::snprintf(line, sizeof line, "%s ： %lld", UserName(chair).c_str(),
                  static_cast<long long>(r.lGameScore[chair]));
    InsertShtickString(line, kScoreLineColour, true);
  }
  SetGameStatus(GS_FREE);
  m_cbActionMask = m_cbActionTile = 0;
  v.SetPromptFlags(false, false);
  KillGameTimer(IDT_OPERATE);
  KillGameTimer(IDT_SEA_BOTTOM);
  v.m_ClaimWindow.ShowWindow(SW_HIDE);
  v.SetSeaBottomPrompt(false);
  v.m_HandControl.m_cbSelectable = 0;
  // Any one of the three values marks a decided hand and fills the score window. With all of them
  // 0 the view shows that nobody won.
  if (r.cbHuTile != 0 || r.wResultA != 0 || r.cbResultB != 0) {
    tagScoreInfo info;
    info.cbWinTile = r.cbHuTile;
    info.wProvideUser = r.wProvideUser;
    for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
      info.lGameScore[chair] = r.lGameScore[chair];
      CopyCut(info.szUserName[chair], UserName(chair));  // empty for an empty seat
    }
    CopyCut(info.szWinText, textcodec::GbkFieldToUtf8(r.szHuText, sizeof r.szHuText));
    // Only the low byte fits the field, so a chair of 0xFFFF becomes 0xFF.
    info.cbWinChair = static_cast<uint8_t>(r.wWinUser & 0xFF);
    v.m_ScoreWindow.SetScoreInfo(info);
  } else {
    v.SetNoWinner(true);
  }
  if (r.wWinUser < GAME_PLAYER) v.SetUserAction(ViewOf(r.wWinUser), ACT_HU);
  // The hands are laid open on the table, each count cut to the array's size. The standing hands
  // are emptied right after, or the same tiles would be seen twice.
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair)
    v.m_TableTiles[ViewOf(chair)].SetTiles(r.cbTileData[chair], std::min<WORD>(r.cbTileCount[chair], MAX_HAND));
  for (COpponentHand& hand : v.m_OpponentHand) hand.SetTileCount(0, 0);
  v.m_HandControl.SetHandTiles(nullptr, 0, 0);
  // The sound follows the score of the player's own chair, or 0 when he has none.
  PlaySoundFile(EndSoundPath(me < GAME_PLAYER ? r.lGameScore[me] : 0));
  if (IsPlaying()) {
    v.StartButton().ShowWindow(SW_SHOW);
    v.TakeButton().ShowWindow(SW_HIDE);
    v.DeclineButton().ShowWindow(SW_HIDE);
    v.SetCurrentUser(kNoSeat);
    SetGameTimer(me, IDT_START, kCountdownSeconds);
  }
  // The trustee lasts for one hand. This also tells the server and resets the time-out count.
  if (m_bTrustee) SetTrustee(false);
  v.UpdateGameView(nullptr);
  return true;
}

bool CGameClientDlg::Handle(const tagDice& r) {
  // Starts the roll that OnTimer carries on. Setting a timer that is already running restarts it,
  // so a second record begins the roll again from tick 0.
  m_GameClientView.SetDice(0, r.cbDieValue);
  m_nDiceTicks = 0;
  SetTimer(IDT_DICE, kDiceTickMs, nullptr);
  return true;
}

bool CGameClientDlg::Handle(const tagTrustee& r) {
  // The player's own switch was already reported by SetTrustee.
  if (IsMe(r.wChairID) && IsPlaying()) return true;
  char line[128];
  // Both formats take one name, and snprintf cuts a long line to 127 bytes and a terminator.
  std::snprintf(line, sizeof line, r.cbTrustee ? "玩家[%s]选择了托管功能." : "玩家[%s]取消了托管功能.",
                UserName(r.wChairID).c_str());
  InsertSystemString(line);
  return true;
}

}  // namespace mabrel
