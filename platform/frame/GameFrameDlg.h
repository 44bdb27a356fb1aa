// The table frame's main window, the base of every client's game dialog: the
// view on the left, a splitter and the chat window with the option and sound
// buttons on the right; the seats' user records, the game status, the watch
// flags, the client kernel, the one running seat countdown, the requests to
// the table (through a table link) and the hooks the clients implement.
// Leaves out a network link, the older kernel interface and user menus.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/frame/GameFrameView.h"
#include "platform/frame/GlobalFrame.h"
#include "platform/frame/TableLink.h"
#include "platform/skin/Skin.h"

// Colours of the frame's own chat lines.
constexpr COLORREF FRAME_SYSTEM_COLOUR = RGB(0, 90, 170);

class CGameFrameDlg : public CDialog,
                      public CSkinWndObject,
                      public ISplitterSink,
                      public tableframe::ITableLinkSink {
 public:
  explicit CGameFrameDlg(CGameFrameView* view);
  ~CGameFrameDlg() override;

  // ---- Hooks the clients implement ----
  virtual bool InitGameClient() = 0;
  // Called when the table reports the player ready for a new hand.
  virtual void ResetGameClient() = 0;
  virtual void ShowGameOptions() {}
  virtual bool OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) { return true; }
  virtual void OnWatchModeChanged() {}
  virtual bool OnGameCommand(WORD sub, const void* data, WORD size) = 0;
  virtual bool OnGameScene(BYTE status, bool watching, const void* data, WORD size) = 0;
  // Seat events; the frame's own handling (a chat line when a user sits down
  // or leaves, a redraw on a score or status) is here. The view is redrawn
  // after a user enters or leaves whatever the hook does.
  virtual void OnEventUserEnter(const tagUserData* user, WORD chair, bool watching);
  virtual void OnEventUserLeave(const tagUserData* user, WORD chair, bool watching);
  virtual void OnEventUserScore(const tagUserData* user, WORD chair, bool watching);
  virtual void OnEventUserStatus(const tagUserData* user, WORD chair, bool watching);
  // Places the view, the splitter and the chat side in a client area.
  virtual void RectifyControl(int width, int height);

  // ---- Requests ----
  bool SendData(WORD sub);
  bool SendData(WORD sub, const void* data, WORD size);
  bool SendUserReady(const void* data, WORD size);
  bool SendSwitchTable(const void* data, WORD size);
  // A chat line through the table link; false without one.
  bool SendChatMessage(DWORD target, LPCTSTR text, COLORREF colour);

  // ---- Seat countdown: one at a time ----
  bool SetGameTimer(WORD chair, UINT timerId, UINT seconds);
  // Stops the countdown when `timerId` is its id; 0 stops it whatever its id.
  bool KillGameTimer(UINT timerId);
  WORD GetTimerChair() const { return m_timerChair; }
  UINT GetTimerID() const { return m_timerId; }
  UINT GetTimerLeft() const { return m_timerLeft; }

  // ---- Seats and table ----
  WORD GetMeChairID() const { return m_meChair; }
  // The view seat of a chair: the player's own seat is chair count / 2 (1 at
  // a table of two or three, 2 at a table of four or five).
  WORD SwitchViewChairID(WORD chair) const;
  const tagUserData* GetUserData(WORD chair) const;
  const tagUserData* GetUserDataByView(WORD viewChair) const;
  WORD GetChairCount() const { return m_attribute.wChairCount; }
  void SetGameStatus(BYTE status) { m_gameStatus = status; }
  BYTE GetGameStatus() const { return m_gameStatus; }
  bool IsLookonMode() const { return m_lookon; }
  bool IsAllowLookon() const { return m_allowLookon; }
  // Whether the player lets others watch: the player's last choice, kept in
  // the profile, unless the table says otherwise.
  bool IsAllowUserLookon() const { return m_allowUserLookon; }
  void AllowUserLookon(DWORD userId, bool allow);
  void* GetClientKernel(const FrameIID& iid, DWORD version);
  const tagServerAttribute* GetServerAttribute() const { return m_hasTable ? &m_attribute : nullptr; }
  // What the room record says of the table; neither without a record: the
  // player is made ready at once, and the table is a match table.
  bool IsAutoReady() const { return m_hasTable && m_attribute.cbAutoReady == 1; }
  bool IsMatchTable() const { return m_hasTable && m_attribute.wTableKind == kMatchTableKind; }
  const std::vector<tagTaskItem>& GetTaskList() const { return m_tasks; }

  // ---- Chat window, sound, window ----
  void InsertSystemString(LPCTSTR text);
  void InsertShtickString(LPCTSTR text, COLORREF colour, bool newLine = true);
  void InsertGeneralString(LPCTSTR text, COLORREF colour, bool newLine = true);
  // The chat window the lines go to: a client's own (its chat bar's log), or
  // with null the frame's again. Every line is kept in the log below too.
  void SetMessageOutput(CSkinRichEdit* output) { m_pMessageOutput = output; }
  // Every chat line so far (kept after the window is gone).
  const std::vector<CRichEditCtrl::Run>& GetChatLines() const { return m_chatLog; }
  // The sound switch, kept in the profile from one run to the next.
  bool IsEnableSound() const { return m_enableSound; }
  void EnableSound(bool enable);
  // Plays the program's "WAVE" resource `name`; false when sound is off or there is none.
  bool PlayGameSound(HINSTANCE module, LPCTSTR name);
  const std::vector<std::string>& GetPlayedSounds() const { return m_playedSounds; }
  // Empties the chat window and the logs of chat lines and sounds played.
  void ForgetLogs();
  void ActiveGameFrame();
  // The window shown once the client has started, unless its view shows it
  // when its first picture is drawn.
  void ShowGameFrame();
  // true: the view fills the window and the chat side is hidden.
  void ShowViewControl(bool viewOnly);
  void OnCancel() override;
  // Whether the player may leave now: asks while he plays a hand.
  bool ConfirmLeave();

  // ---- Set-up by the application ----
  // Creates the window (OnInitDialog runs inside).
  bool CreateFrame();
  void SetTableLink(std::unique_ptr<tableframe::ITableLink> link);
  tableframe::ITableLink* GetTableLink() const { return m_link.get(); }
  CGameFrameView* GetGameFrameView() const { return m_pGameFrameView; }
  bool IsInitialized() const { return m_initialized; }
  // The match-waiting notice (0 hides it); the dialog's last hook.
  virtual void ShowMatchWaitDlg(int show);

  // ---- CDialog ----
  BOOL OnInitDialog() override;
  void OnSize(UINT type, int cx, int cy) override;
  // The seat countdown and the link use timer ids 0xF001 and 0xF002; a
  // client's own OnTimer passes other ids here.
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnOK() override {}
  // Esc (IDCANCEL from the keyboard) and the window's close ask first while
  // the player plays a hand; a watcher or a free table leaves at once.
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;
  void OnClose() override;
  const MessageMap* GetMessageMap() const override;

  // ---- ISplitterSink ----
  void OnSplitterButton(CSkinSplitter* splitter, CPoint point) override;
  void OnSplitterEvent(CSkinSplitter* splitter, UINT barId, int x, int y) override;

  // ---- ITableLinkSink ----
  void OnLinkTable(const tableframe::TableSetup& setup) override;
  bool OnLinkScene(BYTE status, const void* data, WORD size) override;
  bool OnLinkMessage(WORD sub, const void* data, WORD size) override;
  void OnLinkUserEnter(const tagUserData& user) override;
  void OnLinkUserLeave(WORD chair) override;
  void OnLinkUserStatus(WORD chair, BYTE status) override;
  void OnLinkUserScore(WORD chair, LONGLONG score) override;
  void OnLinkLookon(bool allow) override;
  void OnLinkClick(int x, int y, int button, bool doubleClick) override;
  void OnLinkPress(int x, int y, bool down, std::uint64_t at) override;
  void OnLinkKey(UINT key) override;
  bool OnLinkScreenshot(const std::string& file) override;
  void OnLinkWake(std::uint32_t ms) override;
  void OnLinkEnded(bool ranThrough, const std::string& reason) override;
  // Told when the table link has ended (the application ends the program).
  std::function<void(bool, const std::string&)> m_onLinkEnded;

  CSkinSplitter m_VorSplitter;
  CSkinRichEdit m_ChatMessage;
  CSkinButton m_btOption;
  CSkinButton m_btSound;

 protected:
  CGameFrameView* m_pGameFrameView;

 private:
  class Kernel;
  LRESULT OnLinkWakeMessage(WPARAM, LPARAM);
  void OnOptionButton();
  void OnSoundButton();
  void UpdateSoundButton();
  void SeatTick();
  void StopSeatTimer();

  std::unique_ptr<Kernel> m_kernel;
  std::unique_ptr<tableframe::ITableLink> m_link;
  tagServerAttribute m_attribute{};
  bool m_hasTable = false;
  tagUserData m_users[MAX_CHAIR]{};
  bool m_seated[MAX_CHAIR]{};
  std::vector<tagTaskItem> m_tasks;
  WORD m_meChair = 0;
  BYTE m_gameStatus = GS_FREE;
  bool m_lookon = false;
  bool m_allowLookon = false;
  bool m_allowUserLookon = true;
  bool m_enableSound = true;
  bool m_viewOnly = false;
  bool m_initialized = false;
  int m_chatWidth = 240;
  // The seat countdown.
  WORD m_timerChair = INVALID_CHAIR;
  UINT m_timerId = 0;
  UINT m_timerLeft = 0;
  unsigned m_timerGeneration = 0;
  std::vector<std::string> m_playedSounds;
  std::vector<CRichEditCtrl::Run> m_chatLog;
  CSkinRichEdit* m_pMessageOutput = nullptr;
  std::vector<std::pair<std::string, int>> m_soundVoices;
};
