/*
 * Joins a client's table window to the link that feeds it. What the link reports is first stored
 * here as seats, table and watch flags and then passed to the client's hooks and the view;
 * requests go the other way and answer false while there is no link. The dialog also lays out the
 * view, splitter, chat and buttons, and keeps one seat countdown, the chat log and the loaded
 * sounds. The link is set and CreateFrame called before the link is started, and destroying the
 * window tells an unfinished link that the client has closed.
 */
#include "platform/frame/GameFrameDlg.h"

#include <algorithm>

#include "audio/mixer.h"
#include "audio/pcm.h"
#include "platform/skin/SkinArt.h"
#include "win/host.h"
#include "win/textcodec.h"

namespace {

// OnTimer takes this id and the next for the frame and hands others to CDialog, so a client's own
// timers need different ids.
constexpr UINT_PTR IDI_SEAT_TIMER = 0xF001;
constexpr UINT_PTR IDI_TABLE_LINK = 0xF002;
constexpr UINT WM_LINK_WAKE = WM_APP + 0x3F1;
constexpr UINT IDC_GAME_VIEW = 0xF110;
constexpr UINT IDC_SPLITTER = 0xF111;
constexpr UINT IDC_CHAT = 0xF112;
constexpr UINT IDC_OPTION = 0xF113;
constexpr UINT IDC_SOUND = 0xF114;
constexpr int kSplitterWidth = 6;
// Room for a button 28 high with 6 above and 6 below it.
constexpr int kButtonBar = 40;

// The frame window: an empty dialog; its children are made in OnInitDialog.
const DialogTemplate kFrameTemplate{0xF100, WS_POPUP | WS_CLIPCHILDREN, 0, 0, 600, 420, "", "宋体", 9, {}};

// The player's two switches the frame keeps from one run to the next.
struct SwitchKey {
  const char* section;
  const char* entry;
};
constexpr SwitchKey kSoundKey{"GameOption", "EnableSysSound"};
constexpr SwitchKey kUserLookonKey{"GameOption", "AllowUserLookon"};

// The fallback stands when nothing is stored or there is no application object; a stored number
// other than 0 means on.
bool ReadSwitch(const SwitchKey& key, bool fallback) {
  CWinApp* app = AfxGetApp();
  return app ? app->GetProfileInt(key.section, key.entry, fallback ? 1 : 0) != 0 : fallback;
}

void WriteSwitch(const SwitchKey& key, bool on) {
  if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(key.section, key.entry, on ? 1 : 0);
}

// The name is a fixed-size GBK field, so its size goes along with it; the window's own texts are
// UTF-8. No user gives an empty name.
std::string SeatName(const tagUserData* user) {
  return user ? textcodec::GbkFieldToUtf8(user->szName, sizeof(user->szName)) : std::string();
}

}  // namespace

// ---- The client kernel ----------------------------------------------------------------

class CGameFrameDlg::Kernel : public IClientKernel {
 public:
  // Answers are read from the dialog at the time of the call, with nothing cached. The dialog owns
  // the kernel, so the pointer back stays valid as long as the kernel does.
  explicit Kernel(CGameFrameDlg* dlg) : m_dlg(dlg) {}
  virtual ~Kernel() = default;
  // Does nothing, because m_kernel owns the object and a client's release must not end it.
  void Release() override {}
  void* QueryInterface(const FrameIID& iid, DWORD version) override { return m_dlg->GetClientKernel(iid, version); }
  WORD GetMeChairID() const override { return m_dlg->GetMeChairID(); }
  const tagUserData* GetMeUserInfo() const override { return m_dlg->GetUserData(m_dlg->GetMeChairID()); }
  const tagUserData* GetUserInfo(WORD chair) const override { return m_dlg->GetUserData(chair); }
  bool IsLookonMode() const override { return m_dlg->IsLookonMode(); }
  bool IsAllowLookon() const override { return m_dlg->IsAllowLookon(); }
  BYTE GetGameStatus() const override { return m_dlg->GetGameStatus(); }
  const tagServerAttribute* GetServerAttribute() const override { return m_dlg->GetServerAttribute(); }
  bool SendChatMessage(DWORD target, const char* text, COLORREF colour) override {
    return m_dlg->SendChatMessage(target, text, colour);
  }
  bool SendPropertyRequest(WORD, WORD, DWORD) override { return false; }
  WORD GetTableID() const override {
    const tagUserData* me = GetMeUserInfo();
    return me ? me->wTableID : INVALID_TABLE;
  }
  WORD GetChairCount() const override {
    const tagServerAttribute* table = GetServerAttribute();
    return table ? table->wChairCount : 0;
  }
  const tagUserData* SearchUserByUserID(DWORD userId) const override {
    return Search([userId](const tagUserData& u) { return u.dwUserID == userId; });
  }
  const tagUserData* SearchUserByGameID(DWORD gameId) const override {
    return Search([gameId](const tagUserData& u) { return u.dwGameID == gameId; });
  }

 private:
  template <typename Match>
  const tagUserData* Search(Match match) const {
    // Empty seats are passed over, since GetUserData gives null for them; the lowest matching
    // chair wins. The result points into the dialog's seat array, so its contents change when that
    // seat does.
    for (WORD chair = 0; chair < MAX_CHAIR; ++chair)
      if (const tagUserData* user = m_dlg->GetUserData(chair); user && match(*user)) return user;
    return nullptr;
  }
  CGameFrameDlg* m_dlg;
};

// ---- Construction and the window ---------------------------------------------------------

CGameFrameDlg::CGameFrameDlg(CGameFrameView* view)
    : CDialog(), CSkinWndObject(this), m_pGameFrameView(view), m_kernel(std::make_unique<Kernel>(this)) {}

// The members still exist in this body, so OnDestroy can reach the link and the view pointer;
// after it they are gone.
CGameFrameDlg::~CGameFrameDlg() {
  if (GetSafeHwnd()) DestroyWindow();
}

bool CGameFrameDlg::CreateFrame() {
  // The view is usually a member of the derived dialog, constructed after
  // this base: it learns its frame here.
  if (m_pGameFrameView) m_pGameFrameView->AttachFrame(this);
  return CreateIndirect(&kFrameTemplate, nullptr) != FALSE;
}

// Takes ownership and destroys a link held before, so it must not be called from inside a call
// that the old link is making.
void CGameFrameDlg::SetTableLink(std::unique_ptr<tableframe::ITableLink> link) { m_link = std::move(link); }

const MessageMap* CGameFrameDlg::GetMessageMap() const {
  // Built once, from a copy of the base's map, so that the base's handlers stay in force.
  static const MessageMap map = MessageMap(CDialog::GetMessageMap())
                                    .On(WM_LINK_WAKE, &CGameFrameDlg::OnLinkWakeMessage)
                                    .OnCommand(IDC_OPTION, &CGameFrameDlg::OnOptionButton)
                                    .OnCommand(IDC_SOUND, &CGameFrameDlg::OnSoundButton);
  return &map;
}

BOOL CGameFrameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Read before the buttons are made, so that UpdateSoundButton below shows the stored state.
  m_enableSound = ReadSwitch(kSoundKey, m_enableSound);
  m_allowUserLookon = ReadSwitch(kUserLookonKey, m_allowUserLookon);
  if (!IsMaxSize()) {
    // A table window that fits the work area, centred.
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // A work area of 1440x860 gives a window of 1024x738 at (208, 61). One of 800x600 is filled
    // completely.
    int w = std::min<int>(1024, work.right - work.left);
    int h = std::min<int>(738, work.bottom - work.top);
    SetWindowPos(nullptr, work.left + (work.right - work.left - w) / 2, work.top + (work.bottom - work.top - h) / 2, w,
                 h, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SetFont(CSkinResourceManager::GetDefaultFont(), FALSE);
  // The children start with an empty rectangle and get their places from RectifyControl at the
  // end.
  const CRect none(0, 0, 0, 0);
  if (m_pGameFrameView)
    m_pGameFrameView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, none, this,
                             IDC_GAME_VIEW);
  m_VorSplitter.Create(this, IDC_SPLITTER, none);
  m_VorSplitter.SetSplitterSink(this);
  m_ChatMessage.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY, none, this, IDC_CHAT);
  m_btOption.Create("设置", WS_CHILD | WS_VISIBLE, none, this, IDC_OPTION);
  m_btSound.Create("", WS_CHILD | WS_VISIBLE, none, this, IDC_SOUND);
  UpdateSoundButton();
  // Until now RectifyControl returned at once, because the sizing above sends OnSize before the
  // children exist. That is why the layout is called by hand below.
  m_initialized = true;
  CRect client;
  GetClientRect(&client);
  RectifyControl(client.Width(), client.Height());
  return TRUE;
}

void CGameFrameDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  RectifyControl(cx, cy);
}

BOOL CGameFrameDlg::OnEraseBkgnd(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  dc->FillSolidRect(&r, skin::kFaceColour);
  return TRUE;
}

void CGameFrameDlg::RectifyControl(int width, int height) {
  if (!m_initialized || width <= 0 || height <= 0) return;
  if (m_viewOnly) {
    // The view takes the whole width; the option and sound buttons keep a
    // bar of their own below it, so a narrow screen still reaches them.
    if (m_pGameFrameView) m_pGameFrameView->MoveWindow(0, 0, width, std::max(0, height - kButtonBar));
    for (CWnd* w : std::initializer_list<CWnd*>{&m_VorSplitter, &m_ChatMessage}) w->ShowWindow(SW_HIDE);
    // Both buttons are set from the right edge: at a width of 1024 they start at 832 and 920, with
    // 8 pixels between them and 8 to the edge.
    m_btOption.MoveWindow(width - 192, height - kButtonBar + 6, 80, 28);
    m_btSound.MoveWindow(width - 104, height - kButtonBar + 6, 96, 28);
    for (CWnd* w : std::initializer_list<CWnd*>{&m_btOption, &m_btSound}) w->ShowWindow(SW_SHOW);
    return;
  }
  // The chat gets at least 120 and otherwise at most half the width. The inner max matters below a
  // width of 240, where half would fall under 120 and std::clamp must not get a low bound above
  // the high one. At 1024, a wish for 700 becomes 512 and leaves 506 for the view.
  int chat = std::clamp(m_chatWidth, 120, std::max(120, width / 2));
  int split = std::max(0, width - chat - kSplitterWidth);
  if (m_pGameFrameView) m_pGameFrameView->MoveWindow(0, 0, split, height);
  m_VorSplitter.MoveWindow(split, 0, kSplitterWidth, height);
  // The range is that of the splitter's left edge. At a width of 1024 it runs from 512 to 898,
  // where the chat is down to its 120; the max keeps the ends in order in a narrow window.
  m_VorSplitter.SetSplitterRange(width / 2, std::max(width / 2, width - 120 - kSplitterWidth));
  const int left = split + kSplitterWidth;
  m_ChatMessage.MoveWindow(left + 2, 2, chat - 4, std::max(0, height - kButtonBar - 2));
  m_btOption.MoveWindow(left + 8, height - kButtonBar + 6, 80, 28);
  m_btSound.MoveWindow(left + 96, height - kButtonBar + 6, 96, 28);
  // Needed after a view-only layout, which hides the splitter and the chat.
  for (CWnd* w : std::initializer_list<CWnd*>{&m_VorSplitter, &m_ChatMessage, &m_btOption, &m_btSound})
    w->ShowWindow(SW_SHOW);
}

void CGameFrameDlg::OnSplitterButton(CSkinSplitter*, CPoint) {}

void CGameFrameDlg::OnSplitterEvent(CSkinSplitter*, UINT, int x, int) {
  CRect client;
  GetClientRect(&client);
  // Turns the splitter's left edge into the chat width the layout starts from: 700 in a window
  // 1024 wide gives 318. As the width is kept and not the position, resizing the window goes to
  // the view first.
  m_chatWidth = client.Width() - x - kSplitterWidth;
  RectifyControl(client.Width(), client.Height());
}

// Can be called before the window exists; the flag is kept, and OnInitDialog lays out by it.
void CGameFrameDlg::ShowViewControl(bool viewOnly) {
  m_viewOnly = viewOnly;
  if (!GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  RectifyControl(client.Width(), client.Height());
}

void CGameFrameDlg::ActiveGameFrame() {
  if (!GetSafeHwnd()) return;
  ShowWindow(SW_SHOW);
  BringWindowToTop();
}

// A view that brings up the frame with its own drawing is left to do so, and the window stays
// hidden here.
void CGameFrameDlg::ShowGameFrame() {
  if (!GetSafeHwnd() || (m_pGameFrameView && m_pGameFrameView->ShowsFrameWhenDrawn())) return;
  ShowWindow(SW_SHOW);
}

// The window is modeless, so it is destroyed; the base's EndDialog would only hide it.
void CGameFrameDlg::OnCancel() {
  if (GetSafeHwnd()) DestroyWindow();
}

// Watchers, and players while no hand is being played, leave without a question. No is the default
// button, so a stray Enter does not break off the hand.
bool CGameFrameDlg::ConfirmLeave() {
  if (m_lookon || m_gameStatus < GS_PLAYING) return true;
  return MessageBox("游戏正在进行中，现在离开将会中断本局。\n确定要离开吗？", "离开游戏",
                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// TRUE marks the command as handled, so an Esc the player takes back does not get as far as
// OnCancel.
BOOL CGameFrameDlg::OnCommand(WPARAM wp, LPARAM lp) {
  // Esc comes without a control; a client's own buttons keep their way.
  if (LOWORD(wp) == IDCANCEL && HIWORD(wp) == BN_CLICKED && lp == 0 && !ConfirmLeave()) return TRUE;
  return CDialog::OnCommand(wp, lp);
}

void CGameFrameDlg::OnClose() {
  if (ConfirmLeave()) CDialog::OnClose();
}

// The timers stop before the link is told, so no tick follows the news. The link object itself
// stays, because ExitInstance still asks it how the script ended.
void CGameFrameDlg::OnDestroy() {
  StopSeatTimer();
  KillTimer(IDI_TABLE_LINK);
  if (m_link && !m_link->IsEnded()) m_link->OnClientClosed();
  CDialog::OnDestroy();
  if (AfxGetMainWnd() == this) PostQuitMessage(0);
}

void CGameFrameDlg::ShowMatchWaitDlg(int) { InsertSystemString("正在等待比赛开始，请稍候……"); }

void CGameFrameDlg::OnOptionButton() { ShowGameOptions(); }

void CGameFrameDlg::OnSoundButton() { EnableSound(!m_enableSound); }

void CGameFrameDlg::UpdateSoundButton() {
  if (m_btSound.GetSafeHwnd()) m_btSound.SetWindowText(m_enableSound ? "声音：开" : "声音：关");
}

// The setting is stored only when it changes. Switching off also stops what is playing, but the
// voices stay loaded for later.
void CGameFrameDlg::EnableSound(bool enable) {
  if (enable != m_enableSound) WriteSwitch(kSoundKey, enable);
  m_enableSound = enable;
  if (!enable)
    for (auto& [name, voice] : m_soundVoices) audio::Mixer::Shared().Stop(voice);
  UpdateSoundButton();
}

// ---- Seats ---------------------------------------------------------------------------------

WORD CGameFrameDlg::SwitchViewChairID(WORD chair) const {
  const WORD count = m_attribute.wChairCount;
  // Before a table is set the count is 0, and the remainder below would divide by it.
  if (count == 0 || chair >= count || m_meChair >= count) return INVALID_CHAIR;
  // Turns the table so that the player's own chair comes to view seat count / 2. With 4 chairs and
  // m_meChair 1, chairs 0, 1, 2 and 3 go to 1, 2, 3 and 0. Adding count keeps the sum from going
  // below zero.
  return static_cast<WORD>((chair + count - m_meChair + count / 2) % count);
}

// The pointer leads into the seat array, so it shows later changes of that seat and is not a copy
// to keep.
const tagUserData* CGameFrameDlg::GetUserData(WORD chair) const {
  if (chair >= MAX_CHAIR || !m_seated[chair]) return nullptr;
  return &m_users[chair];
}

const tagUserData* CGameFrameDlg::GetUserDataByView(WORD viewChair) const {
  for (WORD chair = 0; chair < m_attribute.wChairCount && chair < MAX_CHAIR; ++chair)
    if (m_seated[chair] && SwitchViewChairID(chair) == viewChair) return &m_users[chair];
  return nullptr;
}

// The permission is one switch for everybody; the user number is not looked at.
void CGameFrameDlg::AllowUserLookon(DWORD, bool allow) {
  if (allow != m_allowUserLookon) WriteSwitch(kUserLookonKey, allow);
  m_allowUserLookon = allow;
}

void* CGameFrameDlg::GetClientKernel(const FrameIID& iid, DWORD version) {
  // Only the top byte of the version has to agree: 0x01000002 and 0x01050000 count as the same.
  if (iid.value != IID_IClientKernel.value || (version >> 24) != (VER_IClientKernel >> 24)) return nullptr;
  return static_cast<IClientKernel*>(m_kernel.get());
}

void CGameFrameDlg::OnEventUserEnter(const tagUserData* user, WORD, bool watching) {
  if (user && !watching) InsertSystemString(("[" + SeatName(user) + "] 进入了游戏桌").c_str());
}

void CGameFrameDlg::OnEventUserLeave(const tagUserData* user, WORD, bool watching) {
  if (user && !watching) InsertSystemString(("[" + SeatName(user) + "] 离开了游戏桌").c_str());
}

void CGameFrameDlg::OnEventUserScore(const tagUserData*, WORD, bool) {
  if (m_pGameFrameView) m_pGameFrameView->UpdateGameView(nullptr);
}

void CGameFrameDlg::OnEventUserStatus(const tagUserData*, WORD, bool) {
  if (m_pGameFrameView) m_pGameFrameView->UpdateGameView(nullptr);
}

// ---- Requests ----------------------------------------------------------------------------

bool CGameFrameDlg::SendData(WORD sub) { return SendData(sub, nullptr, 0); }

bool CGameFrameDlg::SendData(WORD sub, const void* data, WORD size) {
  // A size without data is refused, while null data with size 0 is a valid empty request, as the
  // short form above sends it.
  if (size > 0 && !data) return false;
  return m_link && m_link->SendData(sub, data, size);
}

bool CGameFrameDlg::SendUserReady(const void* data, WORD size) { return m_link && m_link->SendUserReady(data, size); }

bool CGameFrameDlg::SendSwitchTable(const void* data, WORD size) { return m_link && m_link->SendSwitchTable(data, size); }

bool CGameFrameDlg::SendChatMessage(DWORD target, LPCTSTR text, COLORREF colour) {
  return m_link && text && m_link->SendChat(target, text, colour);
}

// ---- Seat countdown ---------------------------------------------------------------------

bool CGameFrameDlg::SetGameTimer(WORD chair, UINT timerId, UINT seconds) {
  // A refused call leaves a running countdown as it is.
  if (chair >= MAX_CHAIR || seconds == 0 || !GetSafeHwnd()) return false;
  m_timerChair = chair;
  m_timerId = timerId;
  m_timerLeft = std::min<UINT>(seconds, 999);
  // Tells a SeatTick that is still inside the client's hook that its countdown has been replaced.
  ++m_timerGeneration;
  // Setting the same id again restarts the interval, so there is one countdown at a time and its
  // first tick comes a full second from now.
  SetTimer(IDI_SEAT_TIMER, 1000);
  if (m_pGameFrameView) m_pGameFrameView->UpdateGameView(nullptr);
  return true;
}

bool CGameFrameDlg::KillGameTimer(UINT timerId) {
  if (m_timerChair == INVALID_CHAIR) return false;
  // An id of 0 stops whichever countdown runs. Any other has to match, so a late call for an
  // earlier countdown does not stop the newer one.
  if (timerId != 0 && timerId != m_timerId) return false;
  StopSeatTimer();
  if (m_pGameFrameView) m_pGameFrameView->UpdateGameView(nullptr);
  return true;
}

// Works without a countdown or a window too, so OnDestroy can call it in any state. It raises the
// generation like a start does and leaves the redraw to its callers.
void CGameFrameDlg::StopSeatTimer() {
  m_timerChair = INVALID_CHAIR;
  m_timerId = 0;
  m_timerLeft = 0;
  ++m_timerGeneration;
  if (GetSafeHwnd()) KillTimer(IDI_SEAT_TIMER);
}

void CGameFrameDlg::SeatTick() {
  if (m_timerChair == INVALID_CHAIR || m_timerLeft == 0) {
    StopSeatTimer();
    return;
  }
  // Counts down before the hook is called: a countdown of 3 reports 2, 1 and 0, and ends after the
  // 0.
  --m_timerLeft;
  const unsigned generation = m_timerGeneration;
  const WORD chair = m_timerChair;
  const UINT id = m_timerId;
  const UINT left = m_timerLeft;
  // Kept in a local because the check after the hook must not rely on a member once the window may
  // be gone.
  HWND self = m_hWnd;
  OnSeatTimer(chair, left, id);
  // The hook may have started another countdown, stopped this one or closed
  // the window.
  if (!::IsWindow(self)) return;
  // A hook that starts a new countdown at 0 has changed the generation, and the new one must go on
  // running.
  if (generation == m_timerGeneration && left == 0) StopSeatTimer();
  if (m_pGameFrameView) m_pGameFrameView->UpdateGameView(nullptr);
}

void CGameFrameDlg::OnTimer(UINT_PTR id) {
  if (id == IDI_SEAT_TIMER) {
    SeatTick();
    return;
  }
  if (id == IDI_TABLE_LINK) {
    // A timer repeats, but a wake is wanted once. It is killed before OnWake, since the link may
    // ask for its next wake in there and a kill afterwards would remove that one.
    KillTimer(IDI_TABLE_LINK);
    if (m_link) m_link->OnWake();
    return;
  }
  CDialog::OnTimer(id);
}

// ---- Chat and sound -----------------------------------------------------------------------

void CGameFrameDlg::InsertSystemString(LPCTSTR text) { InsertShtickString(text, FRAME_SYSTEM_COLOUR, true); }

void CGameFrameDlg::InsertShtickString(LPCTSTR text, COLORREF colour, bool) {
  if (!text) return;
  // Logged even when no chat control exists yet to show the line.
  m_chatLog.push_back({CString(text), colour});
  CSkinRichEdit& output = m_pMessageOutput ? *m_pMessageOutput : m_ChatMessage;
  if (output.GetSafeHwnd()) output.InsertString(text, colour);
}

void CGameFrameDlg::InsertGeneralString(LPCTSTR text, COLORREF colour, bool newLine) {
  InsertShtickString(text, colour, newLine);
}

// Clears the chat record, the list of played sounds and the visible text; decoded sounds keep
// their voices.
void CGameFrameDlg::ForgetLogs() {
  m_chatLog.clear();
  m_playedSounds.clear();
  CSkinRichEdit& output = m_pMessageOutput ? *m_pMessageOutput : m_ChatMessage;
  if (output.GetSafeHwnd()) output.SetWindowText("");
}

bool CGameFrameDlg::PlayGameSound(HINSTANCE module, LPCTSTR name) {
  if (!m_enableSound || !name) return false;
  // A resource given by number is an integer in pointer form and must not be read as text. Its
  // decimal digits become the key, so resource 131 is "131".
  std::string key = IS_INTRESOURCE(name) ? std::to_string(reinterpret_cast<std::uintptr_t>(name)) : name;
  m_playedSounds.push_back(key);
  audio::Mixer& mixer = audio::Mixer::Shared();
  // A sound decoded before is played on its old voice, without reading the resource again.
  for (auto& [known, voice] : m_soundVoices)
    if (known == key) {
      mixer.Play(voice, true);
      return true;
    }
  // A step that fails gives null to the next, so the one test below covers finding, loading and
  // locking.
  HRSRC found = FindResource(module, name, "WAVE");
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  const DWORD size = found ? SizeofResource(module, found) : 0;
  audio::PcmData pcm;
  if (!bytes || size == 0 || !audio::DecodeWav(bytes, size, &pcm)) return false;
  audio::SoundPtr sound = audio::MakeSound(pcm);
  if (!sound) return false;
  // The output is taken with the first sound that decodes, so a table that plays none does not ask
  // for it.
  if (m_soundVoices.empty()) mixer.AcquireOutput();
  int voice = mixer.AddVoice(sound);
  m_soundVoices.emplace_back(key, voice);
  mixer.Play(voice, true);
  return true;
}

// ---- The table link's side ------------------------------------------------------------------

void CGameFrameDlg::OnLinkTable(const tableframe::TableSetup& setup) {
  m_attribute = setup.attribute;
  m_hasTable = true;
  m_meChair = setup.meChair;
  m_lookon = setup.watching;
  m_allowLookon = setup.allowLookon;
  // Applies to this table without being stored, so the player's own switch is kept for the next
  // run. A setup that does not mention it leaves the present value.
  if (setup.allowUserLookon) m_allowUserLookon = *setup.allowUserLookon;
  // Emptied first, so that nobody from an earlier table stays seated. Users with a chair out of
  // range are skipped, and of two on one chair the later stays.
  for (bool& s : m_seated) s = false;
  for (const tagUserData& user : setup.users) {
    if (user.wChairID >= MAX_CHAIR) continue;
    m_users[user.wChairID] = user;
    m_seated[user.wChairID] = true;
  }
  m_tasks = setup.tasks;
  // The room and table follow the program's title: "title［ room］-table".
  if (!setup.room.empty() && GetSafeHwnd()) {
    // Title "Cards", room "Hall" and table 5 give "Cards［ Hall］-5"; a negative table number leaves
    // the last part out.
    CString title;
    GetWindowText(title);
    std::string text = static_cast<const char*>(title);
    text += "［ " + setup.room + "］";
    if (setup.tableNumber >= 0) text += "-" + std::to_string(setup.tableNumber);
    SetWindowText(text.c_str());
  }
  if (m_pGameFrameView) m_pGameFrameView->UpdateGameView(nullptr);
}

// The watch flag comes from the last OnLinkTable, so the table has to be set before its scene.
bool CGameFrameDlg::OnLinkScene(BYTE status, const void* data, WORD size) {
  return OnGameScene(status, m_lookon, data, size);
}

bool CGameFrameDlg::OnLinkMessage(WORD sub, const void* data, WORD size) { return OnGameCommand(sub, data, size); }

void CGameFrameDlg::OnLinkUserEnter(const tagUserData& user) {
  const WORD chair = user.wChairID;
  if (chair >= MAX_CHAIR) return;
  // Stored before the hook runs, so that the client finds the newcomer through GetUserData and
  // gets a pointer that outlasts this call.
  m_users[chair] = user;
  m_seated[chair] = true;
  OnEventUserEnter(&m_users[chair], chair, user.cbUserStatus == US_LOOKON);
  // The seat shows who sat down whatever the client's hook does.
  if (m_pGameFrameView) m_pGameFrameView->UpdateGameView(nullptr);
}

void CGameFrameDlg::OnLinkUserLeave(WORD chair) {
  if (chair >= MAX_CHAIR || !m_seated[chair]) return;
  // Copied because the seat is emptied before the hook: the client still sees who left, while
  // GetUserData already gives null for the chair.
  const tagUserData user = m_users[chair];
  m_seated[chair] = false;
  m_users[chair] = tagUserData{};
  OnEventUserLeave(&user, chair, user.cbUserStatus == US_LOOKON);
  if (m_pGameFrameView) m_pGameFrameView->UpdateGameView(nullptr);
}

void CGameFrameDlg::OnLinkUserStatus(WORD chair, BYTE status) {
  if (chair >= MAX_CHAIR || !m_seated[chair]) return;
  // Remembered so that a repeated US_READY does not clear the client a second time.
  const BYTE before = m_users[chair].cbUserStatus;
  m_users[chair].cbUserStatus = status;
  // The table has taken the player's ready: a new hand is coming, the client
  // and its view start clean.
  if (chair == m_meChair && !m_lookon && status == US_READY && before != US_READY) {
    ResetGameClient();
    if (m_pGameFrameView) m_pGameFrameView->ResetTableView();
  }
  // Comes after the reset, so that what the client sets up in its hook is not wiped.
  OnEventUserStatus(&m_users[chair], chair, status == US_LOOKON);
}

void CGameFrameDlg::OnLinkUserScore(WORD chair, LONGLONG score) {
  if (chair >= MAX_CHAIR || !m_seated[chair]) return;
  // Stored before the hook, whose base version redraws the view and so has to find the new score.
  m_users[chair].lScore = score;
  OnEventUserScore(&m_users[chair], chair, m_users[chair].cbUserStatus == US_LOOKON);
}

void CGameFrameDlg::OnLinkLookon(bool allow) {
  m_allowLookon = allow;
  OnWatchModeChanged();
}

// Scripted input takes the path a person's input takes, in a window as
// headless: after what the records before it posted, through hit-testing,
// the cursor and capture.
void CGameFrameDlg::OnLinkClick(int x, int y, int button, bool doubleClick) {
  tableframe::ScriptClick(GetSafeHwnd(), x, y, button, doubleClick);
}

void CGameFrameDlg::OnLinkPress(int x, int y, bool down, std::uint64_t at) {
  tableframe::ScriptPress(GetSafeHwnd(), x, y, down, at);
}

void CGameFrameDlg::OnLinkKey(UINT key) { tableframe::ScriptKey(GetSafeHwnd(), key); }

// Also serves --screenshot: false for a missing window, a missing surface or a file that could not
// be written becomes exit status 1 in the application.
bool CGameFrameDlg::OnLinkScreenshot(const std::string& file) {
  if (!GetSafeHwnd()) return false;
  const gdi::Surface* surface = wnd::PaintedSurface(m_hWnd);
  return surface && gdi::SavePng(*surface, file.c_str());
}

// A wake without delay is posted and not called, so the link's own call returns before OnWake
// runs. Delayed wakes share one timer, so a later request replaces the one before it.
void CGameFrameDlg::OnLinkWake(std::uint32_t ms) {
  if (!GetSafeHwnd()) return;
  if (ms == 0)
    PostMessage(WM_LINK_WAKE);
  else
    SetTimer(IDI_TABLE_LINK, ms);
}

LRESULT CGameFrameDlg::OnLinkWakeMessage(WPARAM, LPARAM) {
  // This wake stands in for a delayed one still pending; the link can ask for another from OnWake.
  KillTimer(IDI_TABLE_LINK);
  if (m_link) m_link->OnWake();
  return 0;
}

// Without a listener, as after ExitInstance has cleared it, the report is dropped.
void CGameFrameDlg::OnLinkEnded(bool ranThrough, const std::string& reason) {
  if (m_onLinkEnded) m_onLinkEnded(ranThrough, reason);
}
