// The application object: the message loop, the main window, and the
// profile kept as one INI file per program in the user's config directory
// ($XDG_CONFIG_HOME or ~/.config, folder "tableclients"). A profile that is
// there but cannot be read is left untouched. Leaves out the
// registry, MRU lists and document templates.

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "gdi/gdi_internal.h"
#include "wnd/state.h"
#include "wnd/profile.h"
#include "win/profilenotice.h"

namespace wnd {

namespace {

// Set by the CWinApp constructor and cleared by its destructor. ProfilePath reads it to name the
// INI file, so settings read before the application object exists use the executable's name
// instead.
CWinApp* g_app = nullptr;
HINSTANCE g_resourceHandle = nullptr;
std::string g_profileOverride;

// The casts to unsigned char matter: isspace is undefined for the negative values that bytes of
// UTF-8 text can have as plain char.
std::string Trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Makes the folders from the top down: "/a/b" creates "/a", then "/a/b". Starting at 1 skips the
// leading slash, and a folder that already exists (EEXIST) counts as success.
bool MakeFolders(const std::string& path) {
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      std::string part = path.substr(0, i);
      if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  return true;
}

}  // namespace

// ---- Profile -------------------------------------------------------------------------
bool Profile::Parse(const std::string& text) {
  // Replaces whatever the object held. Lines that cannot be read as a header or a key are kept
  // word for word so that Write can put them back; the false result merely reports that there were
  // some.
  sections.clear();
  Section* current = nullptr;
  auto keep = [&](const std::string& line) {
    // Lines before the first header, or after a damaged one, need a home: an unnamed section is
    // opened for them. The pointer is taken after push_back, which may move the vector's elements.
    if (!current) {
      sections.push_back(Section{"", false, "", {}});
      current = &sections.back();
    }
    current->lines.push_back(Line{"", "", line});
  };
  std::istringstream in(text);
  std::string line;
  bool clean = true;
  while (std::getline(in, line)) {
    while (!line.empty() && line.back() == '\r') line.pop_back();  // CR LF, or stray CRs before it
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') {
      keep(line);
      continue;
    }
    if (t[0] == '[') {
      std::size_t end = t.find(']');
      // "[ Main ] x" gives the name "Main"; a missing bracket gives an empty name, which counts as
      // damage.
      std::string name = end == std::string::npos ? "" : Trim(t.substr(1, end - 1));
      if (name.empty()) {
        // What follows a damaged header belongs to no section: kept, not read.
        clean = false;
        current = nullptr;
        keep(line);
        continue;
      }
      current = &Find(name, true);
      // A section that appears twice is merged into the first one, and the first header line is
      // the one kept.
      if (current->header.empty()) current->header = line;
      continue;
    }
    std::size_t eq = t.find('=');
    if (!current || !current->named || eq == std::string::npos || eq == 0) {
      clean = false;  // a line outside any section or without a key
      keep(line);
      continue;
    }
    // Splits at the first '=', so "path=a=b" has the value "a=b". A repeated key overwrites the
    // earlier value. The section already exists, so Set adds none and the pointer current stays
    // valid.
    Set(current->name, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1)));
  }
  return clean;
}

std::string Profile::Write() const {
  std::string out;
  for (const Section& s : sections) {
    if (s.named && !s.header.empty()) {
      out += s.header + "\n";
    } else if (s.named) {
      // A new section stands after a blank line.
      const bool blank = out == "\n" || (out.size() >= 2 && out.compare(out.size() - 2, 2, "\n\n") == 0);
      if (!out.empty() && !blank) out += "\n";
      out += "[" + s.name + "]\n";
    }
    // Keys are rebuilt without the blanks around '=', so "a = 1" comes back as "a=1". Comments and
    // unreadable lines come back unchanged.
    for (const Line& l : s.lines) out += (l.IsKey() ? l.key + "=" + l.value : l.kept) + "\n";
  }
  return out;
}

// Returns the first section of that name, ignoring case. The reference lasts until a section is
// added or removed.
Profile::Section& Profile::Find(const std::string& name, bool create) {
  for (Section& s : sections)
    if (s.named && SameName(s.name, name)) return s;
  static Section none;
  if (!create) {
    // A miss without create yields an empty stand-alone section, cleared on each miss, so the
    // caller can search or erase in it without changing the profile.
    none = Section{};
    return none;
  }
  sections.push_back(Section{name, true, "", {}});
  return sections.back();
}

// Null means the key is absent; a key with an empty value gives a pointer to an empty string. The
// pointer is into the profile and must not outlive it or a change to it.
const std::string* Profile::Get(const std::string& section, const std::string& key) const {
  for (const Section& s : sections) {
    if (!s.named || !SameName(s.name, section)) continue;
    for (const Line& l : s.lines)
      if (l.IsKey() && SameName(l.key, key)) return &l.value;
  }
  return nullptr;
}

void Profile::Set(const std::string& section, const std::string& key, const std::string& value) {
  Section& s = Find(section, true);
  for (Line& l : s.lines) {
    if (l.IsKey() && SameName(l.key, key)) {
      // The key keeps the spelling and place it has in the file; only the value changes.
      l.value = value;
      return;
    }
  }
  // A new key goes after the section's last line that is not blank.
  auto at = s.lines.end();
  while (at != s.lines.begin() && !(at - 1)->IsKey() && Trim((at - 1)->kept).empty()) --at;
  s.lines.insert(at, Line{key, value, ""});
}

void Profile::Remove(const std::string& section) {
  for (auto it = sections.begin(); it != sections.end(); ++it) {
    if (it->named && SameName(it->name, section)) {
      sections.erase(it);
      return;
    }
  }
}

void Profile::Remove(const std::string& section, const std::string& key) {
  // Asking without create keeps the removal of an unknown key from adding an empty section to the
  // file.
  Section& s = Find(section, false);
  for (auto it = s.lines.begin(); it != s.lines.end(); ++it) {
    if (it->IsKey() && SameName(it->key, key)) {
      s.lines.erase(it);
      return;
    }
  }
}

// Keys, sections and values must not break the file's lines.
bool ProfileTextAllowed(const std::string& s, bool isName) {
  for (char c : s) {
    // A line break would turn the rest of the value into a line of its own on the next read, and a
    // NUL would make LoadProfile refuse the whole file.
    if (c == '\n' || c == '\r' || c == '\0') return false;
    // In a name these would end the key or the header early. In a value they do no harm, since
    // Parse splits at the first '='.
    if (isName && (c == '=' || c == '[' || c == ']')) return false;
  }
  return !isName || !Trim(s).empty();
}

// The override wins, then the application's profile name, then the executable's name, then
// "program". With the name "Table" the result ends in "/tableclients/Table.ini". An empty result
// means there is no place for a profile.
std::string ProfilePath() {
  if (!g_profileOverride.empty()) return g_profileOverride;
  std::string base = UserFolder("XDG_CONFIG_HOME", ".config");
  if (base.empty()) return base;  // no home: no profile
  std::string program = "program";
  if (g_app && g_app->m_pszProfileName && *g_app->m_pszProfileName) {
    program = g_app->m_pszProfileName;
  } else {
    std::string exe = ProgramExecutableName();
    if (!exe.empty()) program = exe;
  }
  // The name is one path component.
  for (char& c : program)
    if (c == '/' || c == '\\') c = '_';
  // The length test comes first because size() - 4 would wrap around for a shorter name.
  if (program.size() < 4 || program.compare(program.size() - 4, 4, ".ini") != 0) program += ".ini";
  return base + "/tableclients/" + program;
}

void SetProfilePath(const std::string& path) { g_profileOverride = path; }

namespace {

// Guards the list below and the set of texts already told in ReportKeptProfile.
std::mutex g_noticeMutex;
std::vector<std::string> g_notices;  // said, not yet taken

// Says once per file why a profile is left alone.
void ReportKeptProfile(const std::string& why) {
  static std::set<std::string> told;
  std::lock_guard<std::mutex> lock(g_noticeMutex);
  if (!told.insert(why).second) return;
  std::string text = "profile " + why + "; the settings are the defaults and the file is kept as it is";
  std::fprintf(stderr, "%s\n", text.c_str());
  g_notices.push_back(std::move(text));
}

}  // namespace

std::vector<std::string> TakeProfileNotices() {
  std::lock_guard<std::mutex> lock(g_noticeMutex);
  // Hands the list over and leaves an empty one, so a notice is delivered once.
  return std::exchange(g_notices, {});
}

// The flag tells a caller whether saving is allowed. A missing file gives an empty profile that
// may be saved; no path, a refused read or a NUL in the text gives an empty profile that may not,
// since saving it would wipe the user's settings.
Profile LoadProfile(bool* writable) {
  Profile p;
  if (writable) *writable = false;
  std::string path = ProfilePath();
  if (path.empty()) return p;
  std::string text, error;
  switch (ReadRegularFile(path, kProfileCap, &text, &error)) {
    case FileRead::kMissing:
      if (writable) *writable = true;
      return p;
    case FileRead::kRefused:
      ReportKeptProfile(error);
      return p;
    case FileRead::kOk:
      break;
  }
  if (text.find('\0') != std::string::npos) {
    ReportKeptProfile(path + ": not a text file");
    return p;
  }
  // The result is not needed: damaged lines stay in the profile and are written back, so they do
  // not bar saving.
  p.Parse(text);
  if (writable) *writable = true;
  return p;
}

bool SaveProfile(const Profile& p) {
  std::string path = ProfilePath();
  if (path.empty()) return false;
  std::size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && !MakeFolders(path.substr(0, slash))) return false;
  // The profile keeps its mode; a new one is the user's alone.
  mode_t mode = 0600;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    // A rename would replace a device or a pipe with an ordinary file, so anything but a regular
    // file makes the save fail.
    if (!S_ISREG(st.st_mode)) return false;
    mode = st.st_mode & 07777;
  }
  // Written to a new file beside it and renamed over, so that a failed write
  // never leaves half a file. The new file is made here, never one found there.
  std::string temp;
  int fd = -1;
  // O_EXCL refuses a name that is taken, and the next attempt adds a number: ".tmp4711", then
  // ".tmp4711-1". Any other error ends the save at once.
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = path + ".tmp" + std::to_string(getpid()) + (attempt ? "-" + std::to_string(attempt) : "");
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  std::string text = p.Write();
  bool failed = false;
  TransferAll(fd, text.data(), text.size(), true, &failed);
  // The file starts as 0600 and gets its final mode after the text is in. Unlike the mode given to
  // open, this one is not cut down by the umask.
  if (!failed && ::fchmod(fd, mode) != 0) failed = true;
  // Closed even after a failure, so the descriptor does not leak; a write error may also show up
  // only here.
  if (::close(fd) != 0) failed = true;
  if (failed || std::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

CWinApp*& AppSlot() { return g_app; }
HINSTANCE& ResourceHandleSlot() { return g_resourceHandle; }

}  // namespace wnd

using namespace wnd;

// ---- CWinThread / CWinApp -------------------------------------------------------------------
int CWinThread::Run() {
  MSG msg;
  LONG idle = 0;
  for (;;) {
    // Looks without removing, so idle work starts only when the queue is empty. OnIdle gets a
    // rising count until it returns false; then GetMessage waits.
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      while (OnIdle(idle++)) {
      }
    }
    // GetMessage returns 0 for WM_QUIT, whose wParam becomes the exit code below.
    if (!GetMessage(&msg, nullptr, 0, 0)) break;
    idle = 0;
    if (!PreTranslateMessage(&msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  m_nExitCode = static_cast<int>(msg.wParam);
  return ExitInstance();
}

BOOL CWinThread::PreTranslateMessage(MSG* msg) { return PreTranslateWalk(msg) ? TRUE : FALSE; }

CWinApp::CWinApp(LPCTSTR appName) {
  if (appName) {
    m_appName = appName;
    // Points into m_appName, so it has to be set again whenever that string changes, as
    // RunApplication does.
    m_pszAppName = m_appName.c_str();
  }
  AppSlot() = this;
  m_hInstance = GetModuleHandle(nullptr);
}

CWinApp::~CWinApp() {
  // A later application object may have taken the slot; its entry must stay.
  if (AppSlot() == this) AppSlot() = nullptr;
}

UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) {
  if (!section || !entry) return static_cast<UINT>(defaultValue);
  Profile p = LoadProfile();
  const std::string* v = p.Get(section, entry);
  if (!v || v->empty()) return static_cast<UINT>(defaultValue);
  // strtoll does not reset errno on success, so an old ERANGE would otherwise look like an
  // overflow of this value.
  errno = 0;
  char* end = nullptr;
  long long n = std::strtoll(v->c_str(), &end, 10);
  if (end == v->c_str() || errno == ERANGE) return static_cast<UINT>(defaultValue);
  // "12abc" reads as 12 and "abc" as the default. A stored -1 comes back as 4294967295 and is -1
  // again once the caller casts it to int.
  return static_cast<UINT>(static_cast<int>(n));
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value) {
  return WriteProfileString(section, entry, std::to_string(value).c_str());
}

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) {
  if (!section || !entry) return CString(defaultValue ? defaultValue : "");
  Profile p = LoadProfile();
  const std::string* v = p.Get(section, entry);
  // A stored empty string is returned as it is, whereas GetProfileInt takes the default for it.
  return v ? CString(*v) : CString(defaultValue ? defaultValue : "");
}

// Reads the file, changes one thing and writes it back, so keys that others have written meanwhile
// are picked up first.
BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value) {
  if (!section || !ProfileTextAllowed(section, true)) return FALSE;
  bool writable = false;
  Profile p = LoadProfile(&writable);
  if (!writable) return FALSE;  // a profile that cannot be read is never written over
  if (!entry) {
    // A null entry removes the section.
    p.Remove(section);
    return SaveProfile(p) ? TRUE : FALSE;
  }
  if (!ProfileTextAllowed(entry, true)) return FALSE;
  // Null removes the key; an empty string is stored as an empty value.
  if (!value) {
    p.Remove(section, entry);
    return SaveProfile(p) ? TRUE : FALSE;
  }
  if (!ProfileTextAllowed(value, false)) return FALSE;
  p.Set(section, entry, value);
  return SaveProfile(p) ? TRUE : FALSE;
}

int CWinApp::RunApplication(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  m_cmdLine = line;
  // Taken after the assignment above, since it points into that string's buffer.
  m_lpCmdLine = m_cmdLine.data();
  SetCommandLine(line.c_str());
  if (m_appName.empty()) {
    m_appName = ProgramExecutableName();
    m_pszAppName = m_appName.c_str();
  }
  if (!m_pszExeName) m_pszExeName = m_pszAppName;
  m_nThreadID = GetCurrentThreadId();
  InstallBitmapLoader();
  gdi::PrepareFonts();  // while the program loads its resources
  // A false result skips the message loop, but ExitInstance still runs and supplies the exit code.
  if (!InitInstance()) return ExitInstance();
  // A dialog program has finished its work in InitInstance (DoModal).
  if (!m_pMainWnd || !m_pMainWnd->m_hWnd) return ExitInstance();
  return Run();
}

CWinApp* AfxGetApp() { return AppSlot(); }
CWinThread* AfxGetThread() { return AppSlot(); }
CWnd* AfxGetMainWnd() {
  CWinApp* app = AppSlot();
  return app ? app->GetMainWnd() : nullptr;
}
HINSTANCE AfxGetInstanceHandle() { return GetModuleHandle(nullptr); }
HINSTANCE AfxGetResourceHandle() {
  return ResourceHandleSlot() ? ResourceHandleSlot() : GetModuleHandle(nullptr);
}
void AfxSetResourceHandle(HINSTANCE instance) { ResourceHandleSlot() = instance; }
