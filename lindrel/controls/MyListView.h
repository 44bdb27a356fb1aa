// The side panel right of the board: the own user's name, the chat log or
// the player list with its scroll buttons, the chat input with colour,
// clear and send, the three item buttons with their counters and tips, and
// the start, practice, exit and option buttons. It is the client's text
// output: system and chat lines go into its log. Chat text is GBK, as the
// table sends it. Leaves out the kernel itself (chat goes to a sender).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lindrel/rules/GlobalOptions.h"
#include "platform/frame/TableKernel.h"
#include "platform/glyphpad/Expression.h"
#include "platform/skin/SkinButton.h"
#include "win/afxwin.h"

namespace lindrel {

// Panel commands and what it sends its parent view.
namespace panel {
inline constexpr UINT IDD = 124;
inline constexpr UINT IDC_INPUT = 101, IDC_UP = 102, IDC_DOWN = 103, IDC_CHAT_TAB = 104, IDC_PLAYER_TAB = 105,
                      IDC_COLOUR = 106, IDC_SEND = 107, IDC_CLEAR = 108, IDC_EMOTICON = 109, IDC_START = 120,
                      IDC_PRACTICE = 121, IDC_EXIT = 122, IDC_OPTION = 125, IDC_EXIT_TOP = 126, IDC_COMPASS = 140,
                      IDC_SHUFFLE = 141, IDC_BOMB = 142;
inline constexpr UINT IDM_START = 300, IDM_PRACTICE = 301, IDM_EXIT = 302, IDM_CHAT_COLOUR = 303, IDM_COMPASS = 401,
                      IDM_SHUFFLE = 402, IDM_BOMB = 403, IDM_OPTION = 406;
}  // namespace panel

// The tip over an item button: its picture and one line of text.
class CAInfo : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(CWnd* parent, int x, int y);
  void SetText(const std::string& utf8);
  const std::string& GetText() const { return m_strText; }

 protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

 private:
  std::string m_strText;
  int m_nColour = 0;
  HBITMAP m_hBack = nullptr;
};

class CMyEdit : public CEdit {};

class CMyListView : public CDialog, public tableframe::IMessageOutput {
 public:
  enum class Kind { User = 0, System = 1, Entry = 2 };
  struct ChatRecord {
    std::string sender;  // GBK
    std::string text;    // GBK
    COLORREF colour = 0;
    Kind kind = Kind::User;
  };
  struct PlayerRow {
    std::string name;  // GBK
    DWORD userId = 0;
    int lookon = 0;
    std::string title;  // UTF-8
    std::int64_t score = 0;
  };
  struct LinkRecord {
    std::string text;
    std::vector<RECT> rects;
  };
  // What the last paint put where (tokens of the chat log, in panel pixels).
  struct Placed {
    std::string text;  // GBK bytes of a text token, empty for an emoticon
    int emoticon = 0;
    int x = 0, y = 0;
  };
  using ChatSender = std::function<void(const std::string& gbk, COLORREF colour)>;

  CMyListView();
  ~CMyListView() override;
  using CDialog::Create;
  BOOL Create(CWnd* parent);

  void SetChatSender(ChatSender sender) { m_sender = std::move(sender); }
  void SetGlobalOptions(CGlobalOptions* options) { m_pOptions = options; }
  void SetSiteAddresses(std::vector<std::string> sites) { m_sites = std::move(sites); }
  // The own user's name (GBK); null clears it.
  void SetOwnUser(const char* name);
  const std::string& GetOwnUser() const { return m_strOwnUser; }

  // ---- the kernel's text output ----
  void Release() override {}
  void* QueryInterface(const tableframe::ComponentId& id, std::uint32_t version) override;
  bool Reserved2() override { return true; }
  bool Reserved3() override { return true; }
  bool Reserved4() override { return true; }
  bool Reserved5() override { return true; }
  bool Reserved6() override { return true; }
  bool Reserved7() override { return true; }
  void* CreateChatEdit() override;
  bool Reserved9() override { return true; }
  bool Reserved10() override { return true; }
  bool Reserved11() override { return true; }
  // A system line or a user's line; both follow the log to its end.
  bool InsertSystemMessage(const char* gbk, COLORREF colour) override;
  bool Reserved13() override { return true; }
  bool Reserved14() override { return true; }
  bool Reserved15() override { return true; }
  bool InsertUserMessage(const char* sender, const char* gbk, COLORREF colour) override;

  // Players: entry and leave lines go into the log (without following it).
  void AddPlayer(const char* name, DWORD userId, std::int64_t score);
  void RemovePlayer(DWORD userId, const char* name);
  void UpdatePlayer(DWORD userId, std::int64_t score);

  // Items: 0 compass, 1 shuffle, 2 bomb.
  void SetItemCount(int item, int count);
  int GetItemCount(int item) const;
  void ClearItems();
  void RefreshItemButtons();
  void UseItem(int item);

  void Send();
  void EnableButton(UINT id, bool enable);

  // What tests read.
  int GetListMode() const { return m_nListMode; }
  bool GetScrollToEnd() const { return m_bScrollToEnd; }
  int GetFirstRecord() const { return m_nFirstRecord; }
  const std::vector<ChatRecord>& GetChatLog() const { return m_chat; }
  const std::vector<PlayerRow>& GetPlayers() const { return m_players; }
  const std::vector<LinkRecord>& GetLinks() const { return m_links; }
  const std::vector<Placed>& GetPlaced() const { return m_placed; }
  const CAInfo& GetTip() const { return m_tip; }
  CMyEdit& GetInput() { return m_input; }
  glyphpad::CExpression& GetEmoticons() { return m_emoticons; }
  void ShowTipFor(int item);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnOK() override { Send(); }
  void OnCancel() override {}
  LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

 private:
  void AddChat(ChatRecord record, bool follow);
  void RepaintList();
  void PaintChat(CDC& dc);
  void PaintPlayers(CDC& dc);
  void ToParent(UINT message);

  ChatSender m_sender;
  CGlobalOptions* m_pOptions = nullptr;
  std::vector<std::string> m_sites;
  std::string m_strOwnUser;
  int m_nItems[3] = {};
  int m_nListMode = 0, m_nFirstRecord = 0, m_nFirstPlayer = 0, m_nSelected = 0;
  bool m_bScrollToEnd = true;
  int m_nMargin = 30;
  int m_nTipItem = -1;
  std::vector<ChatRecord> m_chat;
  std::vector<PlayerRow> m_players;
  std::vector<LinkRecord> m_links;
  std::vector<Placed> m_placed;
  HBITMAP m_hBack = nullptr, m_hStrip = nullptr, m_hEmoticons = nullptr;
  HFONT m_hFont = nullptr;
  CMyEdit m_input;
  CAInfo m_tip;
  glyphpad::CExpression m_emoticons;
  std::vector<std::unique_ptr<CSkinButton>> m_buttons;
};

}  // namespace lindrel
