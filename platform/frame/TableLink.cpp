#include "platform/frame/TableLink.h"

#include <algorithm>

#include <cstring>

#include "platform/host/HeadlessHost.h"
#include "platform/host/Hosts.h"
#include "win/host.h"
#include "win/textcodec.h"
#include "win/winuser.h"
#include "win/winbase.h"

namespace tableframe {

tagUserData MakeUserData(const ScriptUser& user) {
  tagUserData data{};
  data.wFaceID = user.face;
  data.dwUserID = user.userId;
  data.dwGameID = user.userId;
  textcodec::Utf8ToGbkField(user.name, data.szName, sizeof(data.szName));
  data.cbGender = user.gender;
  data.lScore = user.score;
  data.wTableID = 0;
  data.wChairID = user.chair;
  data.cbUserStatus = user.status;
  data.dwLevel = user.level;
  return data;
}

CScriptTableLink::CScriptTableLink(TableScript script, std::string requestLog)
    : m_script(std::move(script)), m_logPath(std::move(requestLog)) {}

CScriptTableLink::~CScriptTableLink() {
  if (m_observing) wnd::RemoveModalEndObserver(&CScriptTableLink::OnModalEnded, this);
  if (m_logFile) std::fclose(m_logFile);
}

void CScriptTableLink::OnModalEnded(void* context, HWND) {
  auto* self = static_cast<CScriptTableLink*>(context);
  if (!self->m_awaitModal) return;
  self->m_awaitModal = false;
  // The code that opened the dialog goes on first; the steps run when it is
  // back in a message loop.
  if (self->m_sink && !self->m_ended) self->m_sink->OnLinkWake(0);
}

std::uint64_t CScriptTableLink::Now() const { return GetTickCount64(); }

void CScriptTableLink::Start(ITableLinkSink* sink) {
  m_sink = sink;
  if (!m_observing) wnd::AddModalEndObserver(&CScriptTableLink::OnModalEnded, this);
  m_observing = true;
  if (!m_logPath.empty()) {
    m_logFile = std::fopen(m_logPath.c_str(), "w");
    if (!m_logFile) {
      End(false, "cannot write the request log " + m_logPath);
      return;
    }
  }
  TableSetup setup;
  setup.attribute.wTableKind = m_script.tableKind;
  setup.attribute.wChairCount = m_script.chairCount;
  setup.attribute.cbAutoReady = m_script.autoReady;
  setup.room = m_script.room;
  setup.tableNumber = m_script.tableNumber;
  setup.meChair = m_script.meChair;
  setup.watching = m_script.watching;
  setup.allowLookon = m_script.allowLookon;
  setup.allowUserLookon = m_script.allowUserLookon;
  for (const ScriptUser& u : m_script.seats) setup.users.push_back(MakeUserData(u));
  WORD id = 1;
  for (const ScriptTask& t : m_script.tasks) {
    tagTaskItem item{};
    item.wTaskID = id++;
    textcodec::Utf8ToGbkField(t.name, item.szTaskName, sizeof(item.szTaskName));
    item.wProgress = t.progress;
    item.wGoal = t.goal;
    setup.tasks.push_back(item);
  }
  m_started = true;
  m_sink->OnLinkTable(setup);
  m_sink->OnLinkWake(0);
}

void CScriptTableLink::Record(ExpectKind kind, WORD sub, const void* data, WORD size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  Request r{kind, sub, bytes && size ? std::vector<std::uint8_t>(bytes, bytes + size) : std::vector<std::uint8_t>()};
  std::string words = DescribeRequest(kind, sub, data, bytes ? size : 0);
  m_log.push_back(words);
  if (m_logFile) {
    std::fprintf(m_logFile, "expect %s  # at %llu ms\n", words.c_str(), static_cast<unsigned long long>(Now()));
    std::fflush(m_logFile);
  }
  if (m_ended) return;
  if (kind == ExpectKind::kData &&
      std::find(m_script.ignored.begin(), m_script.ignored.end(), sub) != m_script.ignored.end())
    return;
  m_pending.push_back(std::move(r));
  // An `expect` waiting for this request looks at it as soon as the client
  // is back in the loop.
  if (m_waiting && m_sink && m_next < m_script.steps.size() && m_script.steps[m_next].kind == StepKind::kExpect)
    m_sink->OnLinkWake(0);
}

bool CScriptTableLink::SendData(WORD sub, const void* data, WORD size) {
  if (size > 0 && !data) return false;
  if (size > kMaxRecordBytes) return false;
  Record(ExpectKind::kData, sub, data, size);
  return true;
}

bool CScriptTableLink::SendChat(DWORD, const char* text, COLORREF) {
  if (!text) return false;
  const std::size_t size = std::strlen(text);
  if (size > kMaxRecordBytes) return false;
  Record(ExpectKind::kChat, 0, text, static_cast<WORD>(size));
  return true;
}

bool CScriptTableLink::SendUserReady(const void* data, WORD size) {
  Record(ExpectKind::kReady, 0, nullptr, 0);
  return true;
}

bool CScriptTableLink::SendSwitchTable(const void* data, WORD size) {
  Record(ExpectKind::kSwitchTable, 0, nullptr, 0);
  return true;
}

void CScriptTableLink::OnClientClosed() {
  if (m_ended) return;
  if (m_next >= m_script.steps.size() && !m_waiting) {
    End(true, "");
    return;
  }
  int line = m_next < m_script.steps.size() ? m_script.steps[m_next].line : 0;
  End(false, "line " + std::to_string(line) + ": the client closed the table before the script ended");
}

void CScriptTableLink::End(bool ok, const std::string& reason) {
  if (m_ended) return;
  m_ended = true;
  m_ranThrough = ok;
  m_reason = reason;
  m_waiting = false;
  if (m_sink) m_sink->OnLinkEnded(ok, reason);
}

void CScriptTableLink::Fail(const ScriptStep& step, const std::string& what) {
  End(false, "line " + std::to_string(step.line) + ": " + what);
}

void CScriptTableLink::OnWake() {
  if (!m_started || m_ended) return;
  Run();
}

bool CScriptTableLink::Deliver(const ScriptStep& s) {
  const WORD size = static_cast<WORD>(s.data.size());
  const void* data = s.data.empty() ? nullptr : s.data.data();
  switch (s.kind) {
    case StepKind::kScene:
      if (!m_sink->OnLinkScene(s.status, data, size)) {
        Fail(s, "the client refused the scene of status " + std::to_string(s.status) + " (" +
                    std::to_string(size) + " bytes)");
        return false;
      }
      return true;
    case StepKind::kMessage:
      if (!m_sink->OnLinkMessage(s.sub, data, size)) {
        Fail(s, "the client refused message " + std::to_string(s.sub) + " (" + std::to_string(size) + " bytes)");
        return false;
      }
      return true;
    case StepKind::kEnter: m_sink->OnLinkUserEnter(MakeUserData(s.user)); return true;
    case StepKind::kLeave: m_sink->OnLinkUserLeave(s.chair); return true;
    case StepKind::kStatus: m_sink->OnLinkUserStatus(s.chair, s.status); return true;
    case StepKind::kScore: m_sink->OnLinkUserScore(s.chair, s.score); return true;
    case StepKind::kLookon: m_sink->OnLinkLookon(s.allow); return true;
    case StepKind::kClick: m_sink->OnLinkClick(s.x, s.y, s.button, s.doubleClick); return true;
    case StepKind::kPress:
    case StepKind::kRelease:
      // Meant when the wait before it ended, else now.
      m_pressAt = m_next >= 2 && m_script.steps[m_next - 2].kind == StepKind::kWait ? m_deadline : Now();
      m_sink->OnLinkPress(s.x, s.y, s.kind == StepKind::kPress, m_pressAt);
      return true;
    case StepKind::kKey: m_sink->OnLinkKey(s.key); return true;
    case StepKind::kScreenshot:
      if (!m_sink->OnLinkScreenshot(s.file)) {
        Fail(s, "cannot write the screenshot " + s.file);
        return false;
      }
      return true;
    case StepKind::kExpect:
    case StepKind::kWait: break;
  }
  return true;
}

void CScriptTableLink::Run() {
  // Steps run in order; a wait or an unmet expect asks to be woken later.
  // A hook that runs a nested loop may wake the link again: the step index
  // moves on before each delivery so that a nested run continues from there.
  ++m_depth;
  while (!m_ended && !m_awaitModal && m_next < m_script.steps.size()) {
    const ScriptStep& s = m_script.steps[m_next];
    const std::uint64_t now = Now();
    if (s.kind == StepKind::kWait) {
      if (!m_waiting) {
        m_waiting = true;
        // A wait after a press or release counts from when that was meant.
        m_deadline = (IsPress(m_next - 1) ? m_pressAt : now) + s.ms;
      }
      if (now < m_deadline) {
        m_sink->OnLinkWake(static_cast<std::uint32_t>(m_deadline - now));
        break;
      }
      m_waiting = false;
      ++m_next;
      continue;
    }
    if (s.kind == StepKind::kExpect) {
      if (!m_pending.empty()) {
        Request r = std::move(m_pending.front());
        m_pending.pop_front();
        bool same = r.kind == s.expect && (s.expect == ExpectKind::kData    ? r.sub == s.sub && r.data == s.data
                                           : s.expect == ExpectKind::kChat ? r.data == s.data
                                                                           : true);
        if (!same) {
          Fail(s, "expected " + DescribeRequest(s.expect, s.sub, s.data.data(), s.data.size()) +
                      ", the client sent " + DescribeRequest(r.kind, r.sub, r.data.data(), r.data.size()));
          break;
        }
        m_waiting = false;
        ++m_next;
        continue;
      }
      if (!m_waiting) {
        m_waiting = true;
        m_deadline = now + s.ms;
      }
      if (now >= m_deadline) {
        Fail(s, "expected " + DescribeRequest(s.expect, s.sub, s.data.data(), s.data.size()) +
                    ", nothing was sent within " + std::to_string(s.ms) + " ms");
        break;
      }
      m_sink->OnLinkWake(static_cast<std::uint32_t>(m_deadline - now));
      break;
    }
    ++m_next;
    // A step that opens a modal dialog runs its loop inside Deliver: a wake
    // due then lets the steps after it answer the dialog, or ends the script
    // when none is left.
    m_sink->OnLinkWake(1);
    if (!Deliver(s)) break;
    // A step that ended a modal dialog (its OK clicked): the next one waits
    // until the dialog's loop has returned to the code that opened it.
    if (wnd::ModalDialogEnding()) m_awaitModal = true;
  }
  --m_depth;
  // Inside a step's modal dialog the script ends too once no step is left
  // (headless, the dialog is then cancelled): a client whose timers keep
  // running would otherwise keep the dialog's loop going for ever.
  const bool inDialog = m_depth > 0 && wnd::ActiveModalDialog() != nullptr;
  if ((m_depth == 0 || inDialog) && !m_ended && !m_awaitModal && m_next >= m_script.steps.size() && !m_waiting)
    End(true, "");
}

namespace {

HWND ScriptInputWindow(HWND table) {
  if (HWND modal = wnd::ActiveModalDialog(); modal && ::IsWindow(modal)) return modal;
  return table && ::IsWindow(table) ? table : nullptr;
}

// The window a point of the table goes to: the modal dialog, else a
// modeless window the program shows over the table there (its own window,
// the point moved into it), else the table.
HWND ScriptPointWindow(HWND table, int& x, int& y) {
  HWND w = ScriptInputWindow(table);
  if (w != table) return w;
  POINT p{x, y};
  ::ClientToScreen(table, &p);
  HWND over = wnd::TopLevelWindow(::WindowFromPoint(p));
  if (!over || over == wnd::TopLevelWindow(table)) return table;
  ::ScreenToClient(over, &p);
  x = p.x;
  y = p.y;
  return over;
}

}  // namespace

void ScriptClick(HWND table, int x, int y, int button, bool doubleClick) {
  if (HWND w = ScriptPointWindow(table, x, y)) wnd::InjectClick(w, x, y, button, doubleClick);
}

void ScriptPress(HWND table, int x, int y, bool down, std::uint64_t at) {
  HWND w = ScriptPointWindow(table, x, y);
  if (!w) return;
  wnd::HostEvent e[2];
  e[0].kind = wnd::HostEvent::kMouseMove;
  e[1].kind = down ? wnd::HostEvent::kMouseDown : wnd::HostEvent::kMouseUp;
  for (wnd::HostEvent& one : e) {
    one.x = x;
    one.y = y;
    one.time = static_cast<DWORD>(at);
  }
  wnd::InjectInputs(w, e, 2);
}

void ScriptKey(HWND table, UINT key) {
  if (HWND w = ScriptInputWindow(table)) wnd::InjectKey(w, key);
}

void LeaveModalsOpenForScript(bool open) {
  if (host::HeadlessHost* headless = host::Headless()) headless->SetLeaveModalsOpen(open);
}

}  // namespace tableframe
