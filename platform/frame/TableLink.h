// The table link: what sits between the frame and the table. ITableLink is
// the frame's side (requests out, a wake-up in); ITableLinkSink is what the
// link drives in the frame. CScriptTableLink plays a table script: it hands
// the frame the seats, scene, messages and input in order and checks each
// `expect` against the requests the client sends.
#pragma once

#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/frame/GlobalFrame.h"
#include "platform/frame/script/TableScript.h"

namespace tableframe {

// The table as the player finds it on sitting down.
struct TableSetup {
  tagServerAttribute attribute{};
  WORD meChair = 0;
  bool watching = false;
  bool allowLookon = false;
  std::optional<bool> allowUserLookon;  // unset: the player's own choice
  std::vector<tagUserData> users;
  std::vector<tagTaskItem> tasks;
  std::string room;      // the room's name; empty: none
  int tableNumber = -1;  // the table's number; -1: none
};

class ITableLinkSink {
 public:
  virtual ~ITableLinkSink() = default;
  virtual void OnLinkTable(const TableSetup& setup) = 0;
  // The hooks' answers: false = the client refused the record.
  virtual bool OnLinkScene(BYTE status, const void* data, WORD size) = 0;
  virtual bool OnLinkMessage(WORD sub, const void* data, WORD size) = 0;
  virtual void OnLinkUserEnter(const tagUserData& user) = 0;
  virtual void OnLinkUserLeave(WORD chair) = 0;
  virtual void OnLinkUserStatus(WORD chair, BYTE status) = 0;
  virtual void OnLinkUserScore(WORD chair, LONGLONG score) = 0;
  virtual void OnLinkLookon(bool allow) = 0;
  virtual void OnLinkClick(int x, int y, int button, bool doubleClick) = 0;
  // The left button pressed (`down`) or released at (x, y), alone: a press
  // held across waits. `at` is when the script meant it on the project
  // clock: a press held for a wait is that long by its messages' times,
  // however late the wait's end was taken.
  virtual void OnLinkPress(int x, int y, bool down, std::uint64_t at) = 0;
  virtual void OnLinkKey(UINT key) = 0;
  virtual bool OnLinkScreenshot(const std::string& file) = 0;
  // Call ITableLink::OnWake after `ms` milliseconds of the project clock.
  virtual void OnLinkWake(std::uint32_t ms) = 0;
  virtual void OnLinkEnded(bool ranThrough, const std::string& reason) = 0;
};

class ITableLink {
 public:
  virtual ~ITableLink() = default;
  virtual void Start(ITableLinkSink* sink) = 0;
  virtual void OnWake() = 0;
  virtual bool SendData(WORD sub, const void* data, WORD size) = 0;
  virtual bool SendUserReady(const void* data, WORD size) = 0;
  virtual bool SendSwitchTable(const void* data, WORD size) = 0;
  // A chat line to `target` (0: everyone) in the player's colour.
  virtual bool SendChat(DWORD target, const char* text, COLORREF colour) = 0;
  // The frame window went away before the table was done.
  virtual void OnClientClosed() = 0;
  virtual bool IsEnded() const = 0;
  virtual bool RanThrough() const = 0;
  virtual std::string EndReason() const = 0;
};

// A script's user as the frame's record (the name turned into GBK).
tagUserData MakeUserData(const ScriptUser& user);

class CScriptTableLink : public ITableLink {
 public:
  // `requestLog`: a file that gets one line per request (empty: none).
  CScriptTableLink(TableScript script, std::string requestLog);
  ~CScriptTableLink() override;

  void Start(ITableLinkSink* sink) override;
  void OnWake() override;
  bool SendData(WORD sub, const void* data, WORD size) override;
  bool SendUserReady(const void* data, WORD size) override;
  bool SendSwitchTable(const void* data, WORD size) override;
  bool SendChat(DWORD target, const char* text, COLORREF colour) override;
  void OnClientClosed() override;
  bool IsEnded() const override { return m_ended; }
  bool RanThrough() const override { return m_ranThrough; }
  std::string EndReason() const override { return m_reason; }

  // Every request in the words of an `expect` line.
  const std::vector<std::string>& Requests() const { return m_log; }
  std::uint64_t Now() const;

 private:
  struct Request {
    ExpectKind kind;
    WORD sub;
    std::vector<std::uint8_t> data;
  };
  void Record(ExpectKind kind, WORD sub, const void* data, WORD size);
  void Run();
  static void OnModalEnded(void* context, HWND dialog);
  void Fail(const ScriptStep& step, const std::string& what);
  void End(bool ok, const std::string& reason);
  bool Deliver(const ScriptStep& step);
  // Whether step `i` is a press or release.
  bool IsPress(std::size_t i) const {
    return i < m_script.steps.size() &&
           (m_script.steps[i].kind == StepKind::kPress || m_script.steps[i].kind == StepKind::kRelease);
  }

  TableScript m_script;
  ITableLinkSink* m_sink = nullptr;
  std::FILE* m_logFile = nullptr;
  std::string m_logPath;
  std::size_t m_next = 0;  // the step to run next
  bool m_waiting = false;
  std::uint64_t m_deadline = 0;
  std::uint64_t m_pressAt = 0;  // when the last press or release was meant
  std::deque<Request> m_pending;  // sent, not yet matched by an `expect`
  std::vector<std::string> m_log;
  bool m_started = false;
  bool m_ended = false;
  bool m_ranThrough = false;
  std::string m_reason;
  int m_depth = 0;
  bool m_observing = false;
  bool m_awaitModal = false;  // a step ended a modal dialog whose loop has not returned yet
};

// A table script's input at positions of the table window `table`'s client
// area; while the program runs a modal dialog (an option dialog), the input
// goes to that dialog instead, at positions of its client area. A click or
// press on a modeless window shown over the table goes to that window.
void ScriptClick(HWND table, int x, int y, int button, bool doubleClick);
void ScriptPress(HWND table, int x, int y, bool down, std::uint64_t at);
void ScriptKey(HWND table, UINT key);
// While a script plays headless, a modal dialog the program opens stays open
// for the script's input (no answer is made up for it).
void LeaveModalsOpenForScript(bool open);

}  // namespace tableframe
