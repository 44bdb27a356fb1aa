// The game dialog: the kernel's sink, the server's messages and scenes,
// the requests, and the sound and music dispatch.

#include "lindrel/app/GameClientDlg.h"

#include <cstdio>

#include "common/client/RecordDispatch.h"
#include "lindrel/controls/ControlMessages.h"
#include "platform/glyphpad/UserFace.h"
#include "win/textcodec.h"
#include "win/winuser.h"

namespace lindrel {

namespace {

using tableframe::CMD_Command;

// The size here is a starting value: when set-up succeeds, OnInitDialog maximises the window or
// sets it to 1024 x 748. The style lacks WS_VISIBLE, so the dialog stays hidden until
// OnInitDialog's final ShowWindow.
const DialogTemplate kDialogTemplate = {
    CGameClientDlg::IDD, WS_POPUP | WS_CLIPCHILDREN, 0, 0, 512, 384, "Lindrel游戏", "宋体", 9, {}};
// The comma expression registers the template as a side effect of static initialisation. It must
// stay below kDialogTemplate, since objects within one source file are initialised in order of
// definition.
const bool kRegistered = (RegisterDialogTemplate(&kDialogTemplate), true);

// Wave slots 1 to 8 (5 and 6 stay empty) and the effect of each sound id.
constexpr const char* kWaveNames[8] = {"WAVE_BOMB", "WAVE_LINK", "WAVE_FLYSTAR", "WAVE_START",
                                       nullptr,     nullptr,     "WAVE_SELECT",  "WAVE_END"};
constexpr UINT IDS_START = 1195, IDS_LINK = 1196, IDS_BOMB = 1197, IDS_END = 1199, IDS_SILENT = 1200;

// Gives the 1-based wave slot of a sound id, or 0 for an id without an effect, which PlayEffect
// then ignores. IDS_END gives 8, for instance, and PlayEffect turns that into m_Waves[7], loaded
// from WAVE_END.
int SlotOf(UINT id) {
  switch (id) {
    case IDS_START: return 4;
    case IDS_LINK: return 2;
    case IDS_BOMB: return 1;
    case IDS_FLYSTAR: return 3;
    case IDS_END: return 8;
    case IDS_SELECT: return 7;
    default: return 0;
  }
}

// strnlen bounds the read to the array, so a name that fills szName without a terminator is still
// read correctly. A null user gives an empty name, which lets the sink methods pass their user on
// unchecked.
std::string NameOf(const tagUserData* user) {
  return user ? std::string(user->szName, strnlen(user->szName, sizeof user->szName)) : std::string();
}

}  // namespace

// The loaders receive just the interface ids, versions, factories and module names here; the
// components are created in OnInitDialog, where a failure can be reported.
CGameClientDlg::CGameClientDlg()
    : CSkinDialog(IDD),
      m_FaceLoader(tableframe::IID_IUserFaceRes, tableframe::VER_IUserFaceRes, glyphpad::kUserFaceFactory,
                   glyphpad::kModuleName),
      m_KernelLoader(tableframe::IID_ITableKernel, tableframe::VER_ITableKernel, tableframe::kKernelFactory,
                     tableframe::kKernelModule) {
  (void)kRegistered;
}

CGameClientDlg::~CGameClientDlg() = default;

// The pointer is kept, not owned, so the options must outlive the dialog. CGameClientApp ensures
// this by declaring m_options before m_pDialog, and sets them before Create so that the view has
// them when its window is made.
void CGameClientDlg::SetGlobalOptions(CGlobalOptions* options) {
  m_pOptions = options;
  m_GameClientView.SetGlobalOptions(options);
}

const MessageMap* CGameClientDlg::GetMessageMap() const {
  // Built once, on the first call, on top of the base dialog's map, and shared by later calls. It
  // holds member pointers and no instance state.
  static const MessageMap map = MessageMap(CSkinDialog::GetMessageMap())
                                    .On(panel::IDM_START, &CGameClientDlg::OnStart)
                                    .On(panel::IDM_EXIT, &CGameClientDlg::OnExit)
                                    .On(IDM_LINKED, &CGameClientDlg::OnLinked)
                                    .On(IDM_USED_COMPASS, &CGameClientDlg::OnCompassUsed)
                                    .On(IDM_SHUFFLED, &CGameClientDlg::OnShuffled)
                                    .On(IDM_COUNTDOWN, &CGameClientDlg::OnCountdown)
                                    .On(IDM_PLAY_SOUND, &CGameClientDlg::OnPlaySound);
  return &map;
}

// Brings the parts up in order of dependence: view, user faces, kernel, message output, game
// resources. A failing step stores its reason in m_strFailure and still returns TRUE;
// CGameClientApp::InitInstance reads the reason through StartFailure after Create, shows it and
// destroys the window.
BOOL CGameClientDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  // The view comes first because the kernel set-up below hands out its list view, and sink calls
  // write to it.
  m_GameClientView.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                          CRect(0, 0, 1024, 748), this, IDC_VIEW);
  if (!m_FaceLoader.CreateInstance()) {
    m_strFailure = "头像组件加载失败";
    return TRUE;
  }
  if (!m_KernelLoader.CreateInstance()) {
    m_strFailure = "游戏框架内核模块加载失败";
    return TRUE;
  }
  m_pKernel = m_KernelLoader.Get<tableframe::ITableKernel>();
  // The kernel gets this dialog as its sink, so sink methods may be called from InitKernel
  // onwards. m_pKernel is set before that because SwitchViewChair and IsLookon depend on it.
  auto* sink = static_cast<tableframe::IUnknownEx*>(QueryInterface(tableframe::IID_IUnknownEx, 0x05010100));
  if (!m_pKernel->InitKernel(GetCommandLine(), sink)) {
    m_strFailure = "游戏框架逻辑模块初始化失败";
    return TRUE;
  }
  auto* output = static_cast<tableframe::IUnknownEx*>(
      m_GameClientView.m_ListView.QueryInterface(tableframe::IID_IUnknownEx, 0x05010100));
  if (!m_pKernel->SetMessageProxy(output)) {
    m_strFailure = "获取消息输出模块失败";
    return TRUE;
  }
  // The lambda tests m_pKernel at the time of sending, not now: ReleaseModules clears the pointer
  // while the view and its chat box still exist.
  m_GameClientView.m_ListView.SetChatSender([this](const std::string& gbk, COLORREF colour) {
    if (m_pKernel) m_pKernel->SendChat(0, gbk.c_str(), colour);
  });
  if (!InitGameClient()) {
    m_strFailure = "游戏框架初始化失败";
    return TRUE;
  }
  // At most 1024 pixels of screen: maximised; wider: 1024 x 748, centred.
  if (GetSystemMetrics(SM_CXSCREEN) <= 1024) {
    MaxSizeWindow();
  } else {
    // SWP_NOMOVE makes the two zeros irrelevant, so this sets the size alone and CenterWindow then
    // places the window. Centring first would use the old size.
    SetWindowPos(nullptr, 0, 0, 1024, 748, SWP_NOZORDER | SWP_NOMOVE);
    CenterWindow();
  }
  ShowWindow(SW_SHOW);
  return TRUE;
}

void CGameClientDlg::OnSize(UINT type, int cx, int cy) {
  CSkinDialog::OnSize(type, cx, cy);
  // A size message can arrive while the dialog is being created, before OnInitDialog has made the
  // view's window.
  if (m_GameClientView.GetSafeHwnd())
    m_GameClientView.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
}

bool CGameClientDlg::InitGameClient() {
  SetWindowText("Lindrel游戏");
  m_MidiPlayer.CreateFromResourceId(418, nullptr);
  // Index i holds slot i + 1; the null names of slots 5 and 6 are skipped, leaving their wave
  // objects unloaded.
  for (int i = 0; i < 8; ++i)
    if (kWaveNames[i]) m_Waves[static_cast<std::size_t>(i)].LoadFromResource(kWaveNames[i], GetSafeHwnd());
  return true;
}

// Without a kernel the answer is false, so the handlers then take the player's path, not the
// watcher's.
bool CGameClientDlg::IsLookon() const { return m_pKernel && m_pKernel->IsLookonUser(); }

void CGameClientDlg::Send(const Request& request) {
  // Requests made before the kernel is up or after ReleaseModules are dropped silently. The length
  // goes out as a WORD, so a request must stay below 65536 bytes.
  if (!m_pKernel) return;
  m_pKernel->SendGameData(MDM_GAME, request.wSubCmd, request.cbData.data(), static_cast<WORD>(request.cbData.size()));
}

// ---- the sink -----------------------------------------------------------------------------

void* CGameClientDlg::QueryInterface(const tableframe::ComponentId& id, std::uint32_t version) {
  if (!tableframe::VersionPasses(version, tableframe::VER_ITableKernelSink)) return nullptr;
  // The result travels as void*, so it must be cast to exactly the requested interface first. The
  // sink is the second base class, and a plain this would give the caller the address of the
  // CSkinDialog part.
  if (id == tableframe::IID_ITableKernelSink) return static_cast<tableframe::ITableKernelSink*>(this);
  if (id == tableframe::IID_IUnknownEx) return static_cast<tableframe::IUnknownEx*>(this);
  return nullptr;
}

bool CGameClientDlg::ResetClient() {
  // The loop runs over view seats directly, without ViewSeat, because it empties the whole table
  // whatever chair sits where.
  for (WORD seat = 0; seat < kViewSeats; ++seat) m_GameClientView.SetUserInfo(seat, nullptr);
  m_GameClientView.ResetTableView();
  return true;
}

// The common way out for the exit button, the dialog's cancel and the kernel. Options are saved
// first, while the dialog is intact, and the kernel is released before the window goes.
void CGameClientDlg::CloseClient(int) {
  if (m_pOptions && m_pProfile) m_pOptions->Save(*m_pProfile);
  ReleaseModules();
  DestroyWindow();
}

void CGameClientDlg::ReleaseModules() {
  m_FaceLoader.CloseInstance();
  // Cleared before the loader lets go of the component, so that the null checks elsewhere in this
  // class stop calls into a released kernel. The method can run twice in one exit, from
  // CloseClient and again from ExitInstance.
  m_pKernel = nullptr;
  m_KernelLoader.CloseInstance();
}

bool CGameClientDlg::OnTimerEvent(WORD chair, UINT, UINT) {
  (void)ViewSeat(chair);
  return true;
}

bool CGameClientDlg::OnSocketMessage(CMD_Command command, const void* data, WORD size) {
  // Returning false tells the kernel that a command outside the game's main command was not
  // handled here.
  if (command.wMainCmdID != MDM_GAME) return false;
  return OnGameCommand(command.wSubCmdID, data, size);
}

bool CGameClientDlg::OnSceneMessage(BYTE status, bool watching, const void* data, WORD size) {
  return OnGameScene(status, watching, data, size);
}

bool CGameClientDlg::OnChatMessage(const tagUserData* sender, DWORD, const char* text, COLORREF colour) {
  return m_GameClientView.m_ListView.InsertUserMessage(NameOf(sender).c_str(), text, colour);
}

// The view seat of a chair: the local user at seat 2 of four (1 of two);
// no seat (0xFFFF) for a chair the table does not have.
WORD CGameClientDlg::SwitchViewChair(WORD chair) {
  if (!m_pKernel) return 0xFFFF;
  const tableframe::tagTableAttribute* attribute = m_pKernel->GetTableAttribute();
  const tagUserData* me = m_pKernel->GetMeUser();
  // A missing table attribute counts as zero chairs and so ends in the no-seat result below.
  const WORD n = attribute ? attribute->wChairCount : 0;
  if (n == 0 || chair >= n) return 0xFFFF;
  const WORD m = me ? me->wChairID : m_pKernel->GetMeChair();
  // k is the view seat of the local user for a table of n chairs; sizes outside 2 to 8 use seat 0.
  const WORD k = n == 2 || n == 3 ? 1 : n == 4 || n == 5 ? 2 : n == 6 || n == 7 ? 3 : n == 8 ? 4 : 0;
  // Rotates the chairs so that the user's own chair m lands on seat k; adding n first keeps the
  // sum from going negative for m below n. With n = 4, m = 3 and k = 2, chair 3 gives 6 % 4 = 2
  // and chair 0 gives 3 % 4 = 3.
  return static_cast<WORD>(static_cast<WORD>(chair + n - m + k) % n);
}

void CGameClientDlg::OnUserEnter(const tagUserData* user, WORD chair, bool watching) {
  if (!user) return;
  // A watcher is listed in the panel but takes no seat, since the chair belongs to the player
  // being watched.
  if (!watching) m_GameClientView.SetUserInfo(ViewSeat(chair), user);
  m_GameClientView.m_ListView.AddPlayer(NameOf(user).c_str(), user->dwUserID, user->lScore);
}

void CGameClientDlg::OnUserLeave(const tagUserData* user, WORD chair, bool watching) {
  // The seat is emptied even when the user record is missing; the list then gets id 0 and an empty
  // name.
  if (!watching) m_GameClientView.SetUserInfo(ViewSeat(chair), nullptr);
  m_GameClientView.m_ListView.RemovePlayer(user ? user->dwUserID : 0, NameOf(user).c_str());
}

void CGameClientDlg::OnUserScore(const tagUserData* user, WORD chair, bool watching) {
  if (!watching) {
    // A null user is passed on as it is and empties the seat, as in OnUserLeave.
    m_GameClientView.SetUserInfo(ViewSeat(chair), user);
    m_GameClientView.UpdateGameView(nullptr);
  }
  if (user) m_GameClientView.m_ListView.UpdatePlayer(user->dwUserID, user->lScore);
}

void CGameClientDlg::OnUserStatus(const tagUserData* user, WORD chair, bool watching) {
  // The whole user record is handed to the seat again, so a change of status takes the same path
  // as a change of score.
  OnUserScore(user, chair, watching);
}

// ---- messages and scenes ------------------------------------------------------------------

bool CGameClientDlg::OnGameCommand(WORD sub, const void* data, WORD size) {
  ServerRecord record;
  const tc::ReadResult result = ReadServerMessage(sub, data, size, record);
  // The generic lambda picks the Handle overload from the record's type at compile time, so a new
  // server message needs an overload of its own. The scenes below work the same way.
  return common::DispatchRecord(result, record, [this](const auto& r) { return Handle(r); });
}

bool CGameClientDlg::OnGameScene(BYTE status, bool watching, const void* data, WORD size) {
  m_bWatching = watching;
  SceneRecord record;
  // Here the game status, not a sub command, decides which record the data is read as.
  const tc::ReadResult result = ReadScene(status, data, size, record);
  return common::DispatchRecord(result, record, [this](const auto& r) { return Handle(r); });
}

bool CGameClientDlg::Handle(const tagGameStart& r) {
  CD3DWnd& board = m_GameClientView.m_D3DWnd;
  CMyListView& panel = m_GameClientView.m_ListView;
  // Clears the previous round before the new seat states and boards go in.
  board.Reset();
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    const WORD seat = ViewSeat(chair);
    board.SetSeatState(seat, r.cbChairState[chair]);
    // Racing seats start from the same board; contrast tagSceneRacing, which carries one board per
    // chair because the boards have diverged by then.
    if (r.cbChairState[chair] == CHAIR_RACING) board.SetBoard(seat, r.cbBoard);
  }
  // Item counts and the running countdown belong to someone who plays; a watcher just sees the
  // boards.
  if (!IsLookon()) {
    for (int i = 0; i < ITEM_COUNT; ++i) panel.SetItemCount(i, r.cbItemCount[i]);
    board.SetStep(0);
    board.SetRunning(true);
  }
  board.ComposeScene();
  panel.RefreshItemButtons();
  panel.EnableButton(panel::IDC_PRACTICE, false);
  PlaySoundId(IDS_START, false);
  if (m_GameClientView.m_OptionDlg.m_bMusic) StartMusic();
  return true;
}

bool CGameClientDlg::Handle(const tagGameEnd& r) {
  CD3DWnd& board = m_GameClientView.m_D3DWnd;
  CMyListView& panel = m_GameClientView.m_ListView;
  m_MidiPlayer.Pause();
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    const WORD seat = ViewSeat(chair);
    board.SetRank(seat, r.cbRank[chair]);
    // The board takes 32 bits, so the low half of the score is kept: -5 passes through 0xFFFFFFFB
    // and comes out as -5. The result lines below print the full 64-bit value.
    board.SetScore(seat, static_cast<std::int32_t>(static_cast<std::uint32_t>(r.lScore[chair])));
    // Any rank other than 1 counts as lost. The end sound further down relies on this having been
    // set.
    board.SetLost(seat, r.cbRank[chair] != 1);
  }
  panel.InsertSystemMessage(textcodec::Utf8ToGbk("本局结束，成绩统计：").c_str(), 0);
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    const tagUserData* user = m_pKernel ? m_pKernel->GetChairUser(chair) : nullptr;
    if (!user) continue;
    char line[160];
    // The stored name is GBK while the literals here are UTF-8, so the line is put together in
    // UTF-8 and converted once for the panel. snprintf cuts it at 159 bytes plus the terminator.
    std::snprintf(line, sizeof line, "%s : 名次: %d, 最后得分: %lld", textcodec::GbkToUtf8(NameOf(user)).c_str(),
                  r.cbRank[chair], static_cast<long long>(r.lScore[chair]));
    panel.InsertSystemMessage(textcodec::Utf8ToGbk(line).c_str(), 0);
  }
  // A local seat that went out during the race already played this sound in Handle(tagSeatOut), so
  // here it is left to the seat that finished first.
  if (!board.IsLost(kLocalSeat)) PlaySoundId(IDS_END, false);
  board.SetRunning(false);
  board.SetGameOver(true);
  panel.ClearItems();
  panel.RefreshItemButtons();
  if (!IsLookon()) {
    panel.EnableButton(panel::IDC_START, true);
    panel.EnableButton(panel::IDC_PRACTICE, true);
  }
  if (m_pKernel) m_pKernel->NotifyGameEnd();
  return true;
}

bool CGameClientDlg::Handle(const tagSeatOut& r) {
  CD3DWnd& board = m_GameClientView.m_D3DWnd;
  const WORD seat = ViewSeat(r.wChair);
  // Going out ends the race for the local seat at once: items are emptied and the board stops
  // running. For another seat just the lost mark changes, and the local race goes on.
  if (seat == kLocalSeat) {
    m_GameClientView.m_ListView.ClearItems();
    m_GameClientView.m_ListView.RefreshItemButtons();
    board.SetRunning(false);
    board.SetLost(kLocalSeat, true);
    PlaySoundId(IDS_END, false);
  } else {
    board.SetLost(seat, true);
  }
  return true;
}

bool CGameClientDlg::Handle(const tagLinkMade& r) {
  CD3DWnd& board = m_GameClientView.m_D3DWnd;
  const WORD seat = ViewSeat(r.wChair);
  const CellPoint first{r.nFirstX, r.nFirstY}, second{r.nSecondX, r.nSecondY};
  // Three cases: another seat's pair is simply blanked; a watched local seat replays the link with
  // its sounds; the local player's own link was already made and sounded through OnLinked, so just
  // the item count is taken from the server.
  if (seat != kLocalSeat) {
    board.SetCell(seat, first, kEmptyCell);
    board.SetCell(seat, second, kEmptyCell);
  } else if (IsLookon()) {
    board.LinkWatched(first, second);
    PlaySoundId(IDS_LINK, false);
    PlaySoundId(IDS_BOMB, false);
  } else {
    const std::uint8_t item = LinkItemCounter(r);
    // A value of ITEM_COUNT or more means there is no counter to update, and this check keeps it
    // from being used as an item index.
    if (item < ITEM_COUNT) {
      m_GameClientView.m_ListView.SetItemCount(item, r.cbItemCount);
      m_GameClientView.m_ListView.RefreshItemButtons();
    }
  }
  return true;
}

bool CGameClientDlg::Handle(const tagNewBoard& r) {
  CD3DWnd& board = m_GameClientView.m_D3DWnd;
  const WORD seat = ViewSeat(r.wChair);
  // As with links, the local player's board is not replaced: OnShuffled sent that very board to
  // the server, so the reply supplies just the remaining shuffles.
  if (seat != kLocalSeat) {
    board.SetBoard(seat, r.cbBoard);
    board.ComposeScene();
  } else if (IsLookon()) {
    board.SetBoard(kLocalSeat, r.cbBoard);
    board.ComposeScene();
    board.GetBurst().Start();
    PlaySoundId(IDS_FLYSTAR, false);
  } else {
    m_GameClientView.m_ListView.SetItemCount(ITEM_SHUFFLE, r.cbShuffleCount);
    m_GameClientView.m_ListView.RefreshItemButtons();
  }
  return true;
}

bool CGameClientDlg::Handle(const tagSceneFree&) {
  m_GameClientView.m_ListView.EnableButton(panel::IDC_START, true);
  return true;
}

bool CGameClientDlg::Handle(const tagSceneRacing& r) {
  CD3DWnd& board = m_GameClientView.m_D3DWnd;
  CMyListView& panel = m_GameClientView.m_ListView;
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    const WORD seat = ViewSeat(chair);
    board.SetSeatState(seat, r.cbChairState[chair]);
    board.SetBoard(seat, r.cbBoard[chair]);
  }
  const WORD me = m_pKernel ? m_pKernel->GetMeChair() : 0xFFFF;
  // The order of the tests matters: me is 0xFFFF without a kernel, and the range check must reject
  // it before it indexes cbChairState.
  if (!IsLookon() && me < GAME_PLAYER && r.cbChairState[me] != 0) {
    for (int i = 0; i < ITEM_COUNT; ++i) panel.SetItemCount(i, r.cbItemCount[i]);
    // The bar takes 0 to 30; a step of 30 or more has lost.
    board.SetStep(r.nCountdownStep);
    board.SetRunning(true);
    // Joining at a step below MAX_COUNTDOWN_STEP resumes the race where it stood; at or above it
    // the seat is marked lost and the running flag set just above is taken back.
    board.SetLost(kLocalSeat, r.nCountdownStep >= MAX_COUNTDOWN_STEP);
    if (r.nCountdownStep >= MAX_COUNTDOWN_STEP) board.SetRunning(false);
  } else {
    // Reached by watchers and by users whose chair has state 0: the boards are shown but nothing
    // counts down.
    board.SetRunning(false);
    board.SetLost(kLocalSeat, false);
  }
  board.ComposeScene();
  panel.RefreshItemButtons();
  panel.EnableButton(panel::IDC_START, false);
  panel.EnableButton(panel::IDC_PRACTICE, false);
  if (m_GameClientView.m_OptionDlg.m_bMusic) StartMusic();
  return true;
}

// ---- window messages ----------------------------------------------------------------------

LRESULT CGameClientDlg::OnStart(WPARAM, LPARAM) {
  m_MidiPlayer.Pause();
  // The table is cleared before the ready message goes out, so that a start message arriving in
  // reply finds it empty and is not wiped afterwards.
  m_GameClientView.ResetTableView();
  if (m_pKernel) m_pKernel->SendReady(nullptr, 0);
  m_GameClientView.m_D3DWnd.SetGameOver(false);
  m_GameClientView.m_D3DWnd.SetStep(0);
  return 0;
}

LRESULT CGameClientDlg::OnExit(WPARAM, LPARAM) {
  CloseClient(0);
  return 0;
}

LRESULT CGameClientDlg::OnLinked(WPARAM kind, LPARAM) {
  PlaySoundId(IDS_LINK, false);
  PlaySoundId(IDS_BOMB, false);
  CD3DWnd& board = m_GameClientView.m_D3DWnd;
  // A link restarts the countdown, in practice as well as in a race.
  board.SetStep(0);
  // The board has removed the pair by now, so the cells come from its record of the last link.
  // Practice plays locally and sends nothing, here and in the three handlers below.
  if (!IsPractice()) Send(BuildLink(static_cast<std::uint8_t>(kind), board.GetLastLinked(0), board.GetLastLinked(1)));
  return 0;
}

LRESULT CGameClientDlg::OnCompassUsed(WPARAM, LPARAM) {
  PlaySoundId(IDS_SELECT, false);
  if (!IsPractice()) Send(BuildUseCompass());
  return 0;
}

LRESULT CGameClientDlg::OnShuffled(WPARAM, LPARAM) {
  PlaySoundId(IDS_FLYSTAR, false);
  // The board has already been shuffled, and its full contents are sent so that the others can
  // show the same one. The fixed-size span requires GetBoard to point at kBoardCells cells.
  if (!IsPractice())
    Send(BuildShuffle(ConstBoard(
        std::span<const std::uint8_t, kBoardCells>(m_GameClientView.m_D3DWnd.GetBoard(kLocalSeat), kBoardCells))));
  return 0;
}

LRESULT CGameClientDlg::OnCountdown(WPARAM step, LPARAM) {
  if (!IsPractice()) Send(BuildCountdown(static_cast<std::int32_t>(step)));
  return 0;
}

LRESULT CGameClientDlg::OnPlaySound(WPARAM id, LPARAM force) {
  PlaySoundId(static_cast<UINT>(id), force != 0);
  return 0;
}

// ---- sound and music ----------------------------------------------------------------------

void CGameClientDlg::PlayEffect(int slot) {
  // Slots count from 1 and the array from 0; slot 0, SlotOf's answer for an unknown id, falls out
  // here.
  if (slot >= 1 && slot <= 8) m_Waves[static_cast<std::size_t>(slot - 1)].Play(0, false);
}

void CGameClientDlg::StartMusic() {
  if (m_bFirstMusic) {
    m_MidiPlayer.Play(true);
    m_bFirstMusic = false;
    return;
  }
  // Later starts reuse the loaded tune: it is stopped, wound back and resumed, so it plays from
  // the beginning even if it was still sounding.
  m_MidiPlayer.Pause();
  m_MidiPlayer.RewindTracks();
  m_MidiPlayer.Resume();
}

void CGameClientDlg::PlaySoundId(UINT id, bool force) {
  const COptionDialog& options = m_GameClientView.m_OptionDlg;
  if (id == COptionDialog::IDS_MUSIC_ON) {
    if (!options.m_bMusic && !force) return;
    // A forced start continues paused music from where it stopped; if the music has not been
    // started yet or is not paused, it goes through StartMusic. Unforced requests start the tune
    // over.
    if (force && !m_bFirstMusic && m_MidiPlayer.IsPaused())
      m_MidiPlayer.Resume();
    else
      StartMusic();
    return;
  }
  if (id == COptionDialog::IDS_MUSIC_OFF) {
    // With force the music stops even when the option already reads off, so the caller may change
    // the option before or after asking.
    if (options.m_bMusic || force) m_MidiPlayer.Pause();
    return;
  }
  // The force flag has no say over effects: with sound switched off they stay silent.
  if (id == IDS_SILENT || !options.m_bSound) return;
  PlayEffect(SlotOf(id));
}

}  // namespace lindrel
