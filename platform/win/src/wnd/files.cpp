// Files, folders, modules and resources of the KERNEL and USER subsets: the
// program's folder, client paths with '\' and GBK names, CFile and the
// CreateFile family, our own shared libraries by absolute path, resources as
// files under res/, cursors and icons, and the shell's link opener.
// Leaves out file sharing modes, attributes beyond "is a folder", and
// resources compiled into the program.

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "wnd/profile.h"
#include "wnd/state.h"
#include "win/resourcecheck.h"
#include "win/textcodec.h"
#include "win/wingdi.h"

namespace wnd {

namespace {

// Guards the folder, resource root and command line strings, the module and alias lists, and the
// resource and icon caches. It is not recursive: code holding it must not call ProgramFolder or
// ResourceRoot, which lock it themselves.
std::mutex g_filesMutex;
std::string g_programFolder;
std::string g_resourceRoot;
std::string g_commandLine;
// Kept per thread, so one thread's failed call does not overwrite another's code. The file calls
// below store plain errno values here.
thread_local DWORD t_lastError = 0;

std::string ExePath() {
  char buf[4096];
  // readlink does not end the text with a zero; the byte held back by sizeof buf - 1 is where it
  // goes.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  buf[n] = 0;
  return buf;
}

// Tells UTF-8 from GBK by the shape of the byte sequences. The GBK pair D6 D0 fails: D6 announces
// two bytes, but D0 is not of the form 10xxxxxx.
bool ValidUtf8(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the sequence length: 0xE4 >> 4 is 14, so three bytes. A
    // continuation byte such as 0x80 in lead position matches no case and gives 0, which is
    // refused.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) return false;
    for (int k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80) return false;
    i += static_cast<std::size_t>(len);
  }
  return true;
}

// stat follows links, so a link whose target is gone counts as missing. Folders count as existing.
bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// The entry of `folder` named `name` without regard to case; empty if none.
std::string FindNoCase(const std::string& folder, const std::string& name) {
  // An empty folder stands for the root, because ResolveProgramPath starts absolute paths from an
  // empty string.
  DIR* d = opendir(folder.empty() ? "/" : folder.c_str());
  if (!d) return std::string();
  std::string found;
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

// The address of a Module serves as its HMODULE. The list holds them through unique_ptr so that
// the address stays the same while the list grows.
struct Module {
  void* dl = nullptr;
  std::string path;
  std::string stem;
};

// The program itself has no dl and no stem and is not in Modules(), so FreeLibrary and
// GetProcAddress do not find it.
Module& MainModule() {
  static Module m{nullptr, ExePath(), ""};
  return m;
}

std::vector<std::unique_ptr<Module>>& Modules() {
  static std::vector<std::unique_ptr<Module>> list;
  return list;
}

// One object stands behind both the HRSRC and the HGLOBAL. It is cached by file path and the data
// is read at the first LoadResource.
struct Resource {
  std::string path;
  bool loaded = false;
  std::vector<unsigned char> data;
};

std::map<std::string, std::unique_ptr<Resource>>& ResourceCache() {
  static std::map<std::string, std::unique_ptr<Resource>> cache;
  return cache;
}

std::string Lower(std::string s) {
  // The cast to unsigned char matters: tolower is undefined for negative values, which the bytes
  // of non-ASCII names would give where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The folder and accepted extensions of a resource type.
bool TypeFolder(LPCTSTR type, std::string* folder, std::vector<std::string>* exts) {
  if (!type) return false;
  if (IS_INTRESOURCE(type)) {
    switch (reinterpret_cast<std::uintptr_t>(type)) {
      case 1:
      // The single-image type and the group type share a folder, since one picture file stands for
      // both.
      case 12: *folder = "cursor"; *exts = {".png", ".cur"}; return true;
      case 2: *folder = "bitmap"; *exts = {".png", ".bmp"}; return true;
      case 3:
      case 14: *folder = "icon"; *exts = {".png", ".ico"}; return true;
      // An empty extension list means that FindInFolder takes a file with any extension, or none.
      case 10: *folder = "rcdata"; *exts = {}; return true;
    }
    return false;
  }
  std::string t = Lower(type);
  // The type becomes a folder name, so a slash or a dot is refused to keep the path below the
  // resource root.
  if (t.empty() || t.find('/') != std::string::npos || t.find('.') != std::string::npos) return false;
  *folder = t;
  // The order of the extensions is the order of preference: with both a .mid and a .midi file
  // present, the .mid one wins.
  if (t == "png") *exts = {".png"};
  else if (t == "midi") *exts = {".mid", ".midi"};
  else if (t == "wave") *exts = {".wav"};
  else *exts = {};
  return true;
}

// The resource's name as a file stem: "<id>" or the name; names that could
// leave the folder are refused.
bool NameStem(LPCTSTR name, std::string* stem) {
  if (!name) return false;
  if (IS_INTRESOURCE(name)) {
    *stem = std::to_string(reinterpret_cast<std::uintptr_t>(name));
    return true;
  }
  std::string s = name;
  // "#101" is the text form of the integer id 101 and gives the same stem. A lone "#" is kept as a
  // name.
  if (s.size() > 1 && s[0] == '#') s = s.substr(1);
  if (s.empty() || s.find('/') != std::string::npos || s.find('\\') != std::string::npos || s == "." || s == "..")
    return false;
  *stem = s;
  return true;
}

// Goes through the folder once and keeps the match whose extension stands earliest in exts.
// readdir promises no order, so stopping at the first match would make the choice depend on the
// file system.
std::string FindInFolder(const std::string& folder, const std::string& stem, const std::vector<std::string>& exts) {
  DIR* d = opendir(folder.c_str());
  if (!d) return std::string();
  std::string best;
  int bestRank = 1 << 20;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    std::size_t dot = n.find_last_of('.');
    // The split is at the last dot: "Logo.PNG" gives the stem "Logo", compared without case, and
    // the extension ".png".
    std::string s = dot == std::string::npos ? n : n.substr(0, dot);
    std::string x = dot == std::string::npos ? "" : Lower(n.substr(dot));
    if (strcasecmp(s.c_str(), stem.c_str()) != 0) continue;
    // std::find gives the end for an extension not in the list, so the rank equals exts.size() and
    // the next line skips the file.
    int rank = exts.empty() ? 0 : static_cast<int>(std::find(exts.begin(), exts.end(), x) - exts.begin());
    if (!exts.empty() && rank >= static_cast<int>(exts.size())) continue;
    if (rank < bestRank) {
      bestRank = rank;
      best = folder + "/" + n;
    }
  }
  closedir(d);
  return best;
}

// Looks in the library's own res/<stem>/ folder first and falls back to the program's resources.
// An empty result means a refused type or name, or no such file. Call it without g_filesMutex,
// because ResourceRoot locks it.
std::string ResourceFileFor(HMODULE module, LPCTSTR name, LPCTSTR type) {
  std::string folder, stem;
  std::vector<std::string> exts;
  if (!TypeFolder(type, &folder, &exts) || !NameStem(name, &stem)) return std::string();
  auto* m = reinterpret_cast<Module*>(module);
  // The handle is dereferenced here, so it must be null or belong to a module that is still
  // loaded.
  if (m && m != &MainModule() && !m->stem.empty()) {
    std::string dir = m->path.substr(0, m->path.find_last_of('/'));
    std::string f = FindInFolder(dir + "/res/" + m->stem + "/" + folder, stem, exts);
    if (!f.empty()) return f;
  }
  return FindInFolder(ResourceRoot() + "/" + folder, stem, exts);
}

// Cursors and icons loaded by id or name, and what each cursor handle stands for.
// Icons and cursors are shared for the program's life, as from Windows; the
// caches are never destroyed, so they stay reachable until the very end.
std::map<std::string, HICON>& IconCache() {
  static auto* cache = new std::map<std::string, HICON>;
  return *cache;
}
std::map<HCURSOR, std::uintptr_t>& CursorIds() {
  static auto* ids = new std::map<HCURSOR, std::uintptr_t>;
  return *ids;
}

HICON MakeIcon(const std::string& key, const std::string& file, std::uintptr_t id, bool cursor) {
  // Held from the lookup to the insertion, so two threads asking for the same key get one handle
  // instead of creating two.
  std::lock_guard<std::mutex> lock(g_filesMutex);
  auto it = IconCache().find(key);
  if (it != IconCache().end()) return it->second;
  gdi::Surface s;
  // System shapes (and unreadable files) are a clear 32 x 32 picture: the
  // host draws its own system cursors by id.
  if (file.empty() || !gdi::LoadPicture(file.c_str(), &s)) s = gdi::Surface(32, 32, 0u);
  HICON h = gdi::CreateIconFromSurface(std::move(s));
  IconCache()[key] = h;
  // SetCursor looks the id up again to tell the host which shape to show. Icons have no entry.
  if (cursor) CursorIds()[h] = id;
  return h;
}

}  // namespace

// Repeats read or write until count bytes are done, since the system may transfer fewer at a time.
// Returns the bytes moved, even after a failure; errno then still holds the cause, which
// ReadRegularFile reads.
std::size_t TransferAll(int fd, void* buffer, std::size_t count, bool write, bool* failed) {
  std::size_t done = 0;
  if (failed) *failed = false;
  while (done < count) {
    ssize_t n = write ? ::write(fd, static_cast<const char*>(buffer) + done, count - done)
                      : ::read(fd, static_cast<char*>(buffer) + done, count - done);
    // A signal interrupted the call before any byte moved, so it is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    // A write that moves nothing counts as a failure; otherwise the loop could run forever.
    if (n < 0 || (n == 0 && write)) {
      if (failed) *failed = true;
      break;
    }
    // A read of zero bytes is the end of the file: a short count, but not a failure.
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

// Reads a whole file of at most cap bytes. Only kOk changes text; the other results leave it alone
// and put the reason in error. A missing file has its own result, so that callers can tell it from
// one that exists but is refused.
FileRead ReadRegularFile(const std::string& path, std::size_t cap, std::string* text, std::string* error) {
  auto refuse = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return FileRead::kRefused;
  };
  // Non-blocking, so that a FIFO cannot hold the program at the open.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) {
      if (error) *error = path + ": no such file";
      return FileRead::kMissing;
    }
    return refuse(std::strerror(errno));
  }
  struct stat st;
  // Asks about the open descriptor and not the path, so the checks hold for the very file that is
  // read, even if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    // Saved first, because close may overwrite errno.
    int e = errno;
    ::close(fd);
    return refuse(std::strerror(e));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return refuse(S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file");
  }
  if (static_cast<unsigned long long>(st.st_size) > cap) {
    ::close(fd);
    return refuse("larger than " + std::to_string(cap) + " bytes");
  }
  // The file may grow after the check: one byte past the cap tells.
  std::string buffer(static_cast<std::size_t>(st.st_size) + 1, '\0');
  bool failed = false;
  std::size_t got = 0;
  // A buffer that is not full means the end was reached. For a reported size of 10 the buffer is
  // 11 bytes: reading 10 ends the loop. If the file has grown to 40, the buffer fills and doubles
  // to 22 and then 44, where the read stops short. Growth ends at cap + 1 bytes, enough to prove
  // the file too large.
  for (;;) {
    got += TransferAll(fd, buffer.data() + got, buffer.size() - got, false, &failed);
    if (failed || got < buffer.size() || got > cap) break;
    buffer.resize(std::min(cap + 1, buffer.size() * 2));
  }
  int e = errno;
  ::close(fd);
  if (failed) return refuse(std::strerror(e));
  if (got > cap) return refuse("larger than " + std::to_string(cap) + " bytes");
  buffer.resize(got);
  if (text) *text = std::move(buffer);
  return FileRead::kOk;
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
  // Without HOME: the password database's entry of this user.
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no fixed limit; 16384 bytes are used then.
  std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
  struct passwd pw;
  struct passwd* found = nullptr;
  // getpwuid_r also returns 0 when the user has no entry, so found must be checked too. The
  // strings in pw point into buf; returning a std::string copies the folder before buf goes away.
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
  return std::string();
}

// An absolute path in the variable wins; a relative one is ignored. Otherwise underHome, given
// without a leading slash, is appended to the home folder. The result is empty if no home is
// known.
std::string UserFolder(const char* variable, const char* underHome) {
  if (const char* v = std::getenv(variable); v && *v == '/') return v;
  std::string home = HomeFolder();
  return home.empty() ? home : home + "/" + underHome;
}

std::string ProgramExecutableName() {
  std::string exe = MainModule().path;
  std::size_t slash = exe.find_last_of('/');
  return slash == std::string::npos ? exe : exe.substr(slash + 1);
}

BOOL CloseFileHandle(HANDLE file);

}  // namespace wnd

using namespace wnd;

// A folder set by SetProgramFolder comes first, then the folder of the executable, and "." if the
// path of the executable could not be read.
std::string ProgramFolder() {
  std::lock_guard<std::mutex> lock(g_filesMutex);
  if (!g_programFolder.empty()) return g_programFolder;
  std::string exe = MainModule().path;
  std::size_t slash = exe.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
}

// Trailing slashes are cut because callers append "/" themselves; a lone "/" stays. An empty
// string brings back the folder of the executable.
void SetProgramFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(g_filesMutex);
  g_programFolder = folder;
  while (g_programFolder.size() > 1 && g_programFolder.back() == '/') g_programFolder.pop_back();
}

// Turns a client path into one that exists here, if it can. With "data/map.txt" on disk,
// "Data\MAP.TXT" becomes "Data/MAP.TXT" and is then matched part by part without case. If a part
// has no match, the plain translation is returned, so a caller can still create the file under
// that name.
std::string ResolveProgramPath(const char* path) {
  if (!path || !*path) return std::string();
  std::string p = path;
  // This must come before the backslashes are replaced: the second byte of a GBK character can be
  // 0x5C, the code of '\', and replacing it would break the character.
  if (!ValidUtf8(p)) p = textcodec::GbkToUtf8(p);
  std::replace(p.begin(), p.end(), '\\', '/');
  // "C:/..." style drive letters have no meaning here: taken from the program's folder.
  if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') p = p.substr(2);
  bool absolute = !p.empty() && p[0] == '/';
  std::string base = absolute ? std::string() : ProgramFolder();
  std::string full = absolute ? p : base + "/" + p;
  // An exact match ends here and spares reading any folder.
  if (Exists(full)) return full;
  // Walk the components, matching each without case where the exact one is missing.
  std::string built = absolute ? std::string() : base;
  std::istringstream parts(p);
  std::string part;
  bool first = true;
  while (std::getline(parts, part, '/')) {
    // Doubled slashes and "." add nothing to the path, and the leading slash of an absolute path
    // gives an empty first part.
    if (part.empty() || part == ".") {
      if (first && absolute) built = "";
      first = false;
      continue;
    }
    first = false;
    std::string next = built + "/" + part;
    if (!Exists(next)) {
      // A folder is read only for a part whose exact spelling is missing, so an exact name wins
      // over one that differs in case.
      std::string match = FindNoCase(built, part);
      if (match.empty()) return full;  // nothing fits: the plain translation
      next = built + "/" + match;
    }
    built = next;
  }
  return built;
}

// ---- CFile ---------------------------------------------------------------------------------------
BOOL CFile::Open(LPCTSTR path, UINT flags, CFileException* error) {
  // Lets one object be opened again without leaking the earlier descriptor. If the new open fails,
  // the object stays closed.
  Close();
  std::string p = ResolveProgramPath(path);
  // Read-write is tested before write; with neither flag the file is opened for reading only.
  int mode = (flags & modeReadWrite) ? O_RDWR : (flags & modeWrite) ? O_WRONLY : O_RDONLY;
  if (flags & modeCreate) {
    mode |= O_CREAT;
    // modeCreate empties an existing file unless modeNoTruncate comes with it.
    if (!(flags & modeNoTruncate)) mode |= O_TRUNC;
  }
  m_fd = ::open(p.c_str(), mode | O_CLOEXEC, 0644);
  if (m_fd < 0) {
    if (error) {
      // The cause is the errno value, and the name is the translated path, not the one the caller
      // gave.
      error->m_cause = errno;
      error->m_strFileName = p.c_str();
    }
    return FALSE;
  }
  m_path = p.c_str();
  return TRUE;
}

// May be called repeatedly: -1 marks a closed file, and the other methods test for it before they
// touch the descriptor.
void CFile::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

// A result below count means the end of the file or an error; the two look the same to the caller.
UINT CFile::Read(void* buffer, UINT count) {
  if (m_fd < 0 || !buffer) return 0;
  return static_cast<UINT>(TransferAll(m_fd, buffer, count, false, nullptr));
}

void CFile::Write(const void* buffer, UINT count) {
  if (m_fd < 0 || !buffer) return;
  // TransferAll takes one non-const pointer for both directions; with write set it only reads from
  // it.
  TransferAll(m_fd, const_cast<void*>(buffer), count, true, nullptr);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  if (m_fd < 0) return 0;
  // Any value other than current or end counts from the start of the file.
  int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
  off_t r = ::lseek(m_fd, static_cast<off_t>(offset), whence);
  return r < 0 ? 0 : static_cast<ULONGLONG>(r);
}

// Uses fstat, so asking for the length does not move the file position.
ULONGLONG CFile::GetLength() const {
  struct stat st;
  if (m_fd < 0 || fstat(m_fd, &st) != 0) return 0;
  return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG length) {
  if (m_fd >= 0 && ftruncate(m_fd, static_cast<off_t>(length)) != 0) t_lastError = static_cast<DWORD>(errno);
}

ULONGLONG CFile::GetPosition() const {
  if (m_fd < 0) return 0;
  // Moving by zero from the current position changes nothing and returns where the file stands.
  off_t r = ::lseek(m_fd, 0, SEEK_CUR);
  return r < 0 ? 0 : static_cast<ULONGLONG>(r);
}

void CFile::Flush() {
  // CFile keeps no buffer of its own, so this only makes the system push its cached data to the
  // device.
  if (m_fd >= 0) fsync(m_fd);
}

// ---- CreateFile family --------------------------------------------------------------------------
namespace {
std::mutex g_fileHandlesMutex;
std::map<std::uintptr_t, int>& FileHandles() {
  static std::map<std::uintptr_t, int> map;
  return map;
}
// Handles are numbers from this counter, not descriptors. The system reuses descriptor numbers,
// while the counter moves on by 4, so an old handle does not come to mean a newer file.
std::uintptr_t g_nextFile = 0x7000000;
int FdOf(HANDLE h) {
  std::lock_guard<std::mutex> lock(g_fileHandlesMutex);
  auto it = FileHandles().find(reinterpret_cast<std::uintptr_t>(h));
  return it == FileHandles().end() ? -1 : it->second;
}
}  // namespace

// An unknown handle gives FALSE and closes nothing. The entry is erased with the close, so closing
// the same handle twice fails the second time instead of hitting a reused descriptor.
BOOL wnd::CloseFileHandle(HANDLE file) {
  std::lock_guard<std::mutex> lock(g_fileHandlesMutex);
  auto it = FileHandles().find(reinterpret_cast<std::uintptr_t>(file));
  if (it == FileHandles().end()) return FALSE;
  ::close(it->second);
  FileHandles().erase(it);
  return TRUE;
}

HANDLE CreateFile(LPCTSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                  DWORD flags, HANDLE templateFile) {
  std::string p = ResolveProgramPath(path);
  int mode = (access & GENERIC_WRITE) ? ((access & GENERIC_READ) ? O_RDWR : O_WRONLY) : O_RDONLY;
  // O_EXCL makes CREATE_NEW fail when the file exists. TRUNCATE_EXISTING and the default add no
  // O_CREAT, so a missing file is an error for them.
  switch (disposition) {
    case CREATE_NEW: mode |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: mode |= O_CREAT | O_TRUNC; break;
    case OPEN_ALWAYS: mode |= O_CREAT; break;
    case TRUNCATE_EXISTING: mode |= O_TRUNC; break;
    default: break;
  }
  int fd = ::open(p.c_str(), mode | O_CLOEXEC, 0644);
  if (fd < 0) {
    t_lastError = static_cast<DWORD>(errno);
    return INVALID_HANDLE_VALUE;
  }
  std::lock_guard<std::mutex> lock(g_fileHandlesMutex);
  std::uintptr_t key = g_nextFile;
  g_nextFile += 4;
  FileHandles()[key] = fd;
  return reinterpret_cast<HANDLE>(key);
}

// The end of the file is a success with a short count, possibly 0, as on Windows. FALSE means a
// bad handle, a null buffer with a non-zero count, or a failed read; after a failed read *read
// still tells how much arrived.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, void* overlapped) {
  int fd = FdOf(file);
  if (read) *read = 0;
  if (fd < 0 || (!buffer && toRead)) return FALSE;
  bool failed = false;
  auto done = static_cast<DWORD>(TransferAll(fd, buffer, toRead, false, &failed));
  if (read) *read = done;
  return failed ? FALSE : TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, void* overlapped) {
  int fd = FdOf(file);
  if (written) *written = 0;
  if (fd < 0 || (!buffer && toWrite)) return FALSE;
  bool failed = false;
  auto done = static_cast<DWORD>(TransferAll(fd, const_cast<void*>(buffer), toWrite, true, &failed));
  if (written) *written = done;
  return failed ? FALSE : TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD high) {
  int fd = FdOf(file);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) return INVALID_FILE_SIZE;
  auto size = static_cast<std::uint64_t>(st.st_size);
  // The size is split into two 32-bit halves: 5 GiB is 0x140000000, so high gets 1 and 0x40000000
  // is returned.
  if (high) *high = static_cast<DWORD>(size >> 32);
  return static_cast<DWORD>(size);
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* high, DWORD method) {
  int fd = FdOf(file);
  if (fd < 0) return INVALID_FILE_SIZE;
  // With high given, both halves form one 64-bit offset: high 1 and distance 0 mean 4294967296.
  // The cast to DWORD keeps a negative distance from spreading its sign over the upper half.
  // Without high, distance is an ordinary signed offset.
  std::int64_t off = high ? (static_cast<std::int64_t>(*high) << 32) | static_cast<DWORD>(distance) : distance;
  int whence = method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : SEEK_SET;
  off_t r = ::lseek(fd, static_cast<off_t>(off), whence);
  if (r < 0) return INVALID_FILE_SIZE;
  if (high) *high = static_cast<LONG>(static_cast<std::uint64_t>(r) >> 32);
  return static_cast<DWORD>(r);
}

DWORD GetFileAttributes(LPCTSTR path) {
  struct stat st;
  if (stat(ResolveProgramPath(path).c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
  return S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

BOOL DeleteFile(LPCTSTR path) { return ::unlink(ResolveProgramPath(path).c_str()) == 0 ? TRUE : FALSE; }

BOOL CreateDirectory(LPCTSTR path, LPSECURITY_ATTRIBUTES security) {
  // Makes one level only: the parent must exist. A folder that is already there is a failure too,
  // with EEXIST as the last error.
  if (::mkdir(ResolveProgramPath(path).c_str(), 0755) == 0) return TRUE;
  t_lastError = static_cast<DWORD>(errno);
  return FALSE;
}

DWORD GetCurrentDirectory(DWORD size, LPTSTR buffer) {
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return 0;
  auto n = static_cast<DWORD>(std::strlen(cwd));
  // size counts the closing zero. For "/tmp" n is 4: a size of 4 returns 5, the size needed, and
  // leaves the buffer alone, while a size of 5 copies the text and returns 4.
  if (!buffer || size <= n) return n + 1;
  std::memcpy(buffer, cwd, n + 1);
  return n;
}

BOOL SetCurrentDirectory(LPCTSTR path) { return ::chdir(ResolveProgramPath(path).c_str()) == 0 ? TRUE : FALSE; }

DWORD GetModuleFileName(HMODULE module, LPTSTR buffer, DWORD size) {
  auto* m = reinterpret_cast<Module*>(module);
  std::string path = m ? m->path : MainModule().path;
  if (!buffer || size == 0) return 0;
  // A path that is too long is cut but still ended with a zero: "/opt/x" with size 4 gives "/op"
  // and returns 3.
  DWORD n = static_cast<DWORD>(std::min<std::size_t>(path.size(), size - 1));
  std::memcpy(buffer, path.data(), n);
  buffer[n] = 0;
  return n;
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD error) { t_lastError = error; }

LPTSTR GetCommandLine() {
  std::lock_guard<std::mutex> lock(g_filesMutex);
  // The pointer leads into the global string itself. A later SetCommandLine may make it invalid,
  // so the line should be set before anyone asks for it.
  return g_commandLine.data();
}

void SetCommandLine(const char* line) {
  std::lock_guard<std::mutex> lock(g_filesMutex);
  g_commandLine = line ? line : "";
}

// ---- Modules -------------------------------------------------------------------------------
HMODULE LoadLibrary(LPCTSTR name) {
  if (!name || !*name) return nullptr;
  std::string n = name;
  std::replace(n.begin(), n.end(), '\\', '/');
  std::vector<std::string> candidates;
  auto add = [&](const std::string& rel) {
    // A path that starts with '/' is used as it stands, without the case matching of
    // ResolveProgramPath.
    std::string p = rel[0] == '/' ? rel : ResolveProgramPath(rel.c_str());
    if (Exists(p)) candidates.push_back(p);
  };
  add(n);
  std::string base = n.substr(n.find_last_of('/') == std::string::npos ? 0 : n.find_last_of('/') + 1);
  std::string stem = base;
  // Strips the name down to what "lib<stem>.so" is built from: "Foo.DLL" and "libFoo.so" both give
  // "Foo".
  if (stem.size() > 4 && strcasecmp(stem.c_str() + stem.size() - 4, ".dll") == 0) stem = stem.substr(0, stem.size() - 4);
  if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, ".so") == 0) stem = stem.substr(0, stem.size() - 3);
  if (stem.rfind("lib", 0) == 0) stem = stem.substr(3);
  // Only a bare name gets these guesses; a name with a folder means that file and no other.
  // "Foo.dll" tries "libFoo.so" and then "libfoo.so".
  if (n.find('/') == std::string::npos) {
    add("lib" + stem + ".so");
    add("lib" + Lower(stem) + ".so");
  }
  for (const std::string& p : candidates) {
    // Always an absolute path: dlopen never searches.
    void* dl = dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL);
    // A file that exists but cannot be loaded is passed over for the next candidate.
    if (!dl) continue;
    auto m = std::make_unique<Module>();
    m->dl = dl;
    m->path = p;
    // The stem comes from the requested name, not from the file found. It selects the library's
    // res/ subfolder and is matched by GetModuleHandle.
    m->stem = Lower(stem);
    HMODULE h = reinterpret_cast<HMODULE>(m.get());
    {
      // The lock ends with this block, before the library's own function is called below, so that
      // function may use the module and resource calls, which take the same lock.
      std::lock_guard<std::mutex> lock(g_filesMutex);
      Modules().push_back(std::move(m));
    }
    // A library that keeps resources of its own learns its handle.
    if (auto told = reinterpret_cast<void (*)(HMODULE)>(dlsym(dl, "TcModuleLoaded"))) told(h);
    return h;
  }
  return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
  std::lock_guard<std::mutex> lock(g_filesMutex);
  auto& list = Modules();
  auto it = std::find_if(list.begin(), list.end(), [&](auto& m) { return reinterpret_cast<HMODULE>(m.get()) == module; });
  if (it == list.end()) return FALSE;
  // Each LoadLibrary made its own entry and its own dlopen reference, so this releases just one;
  // the library stays mapped while another entry holds it. Its exit code may run here with
  // g_filesMutex held and must not call functions that lock it.
  dlclose((*it)->dl);
  list.erase(it);
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  // Windows also allows a number in place of the name; dlsym only knows names, so numbers are
  // refused.
  if (!name || IS_INTRESOURCE(name)) return nullptr;
  void* dl = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_filesMutex);
    for (auto& m : Modules())
      if (reinterpret_cast<HMODULE>(m.get()) == module) dl = m->dl;
  }
  if (!dl) return nullptr;
  return reinterpret_cast<FARPROC>(dlsym(dl, name));
}

// Keys are lower case. The map has no lock of its own: take g_filesMutex before using it.
std::map<std::string, HMODULE>& ModuleAliases() {
  static std::map<std::string, HMODULE> aliases;
  return aliases;
}

HMODULE GetModuleHandle(LPCTSTR name) {
  if (!name) return reinterpret_cast<HMODULE>(&MainModule());
  std::string stem = Lower(name);
  std::lock_guard<std::mutex> lock(g_filesMutex);
  for (auto& m : Modules()) {
    std::string base = Lower(m->path.substr(m->path.find_last_of('/') + 1));
    // A library loaded from libfoo.so as "Foo.dll" is found as "libfoo.so", "foo" or "foo.dll", in
    // any case. Loaded modules come before aliases.
    if (base == stem || m->stem == stem || m->stem + ".dll" == stem) return reinterpret_cast<HMODULE>(m.get());
  }
  const auto alias = ModuleAliases().find(stem);
  return alias != ModuleAliases().end() ? alias->second : nullptr;
}

// A null module removes the alias.
void SetModuleAlias(LPCTSTR name, HMODULE module) {
  if (!name) return;
  std::lock_guard<std::mutex> lock(g_filesMutex);
  if (module)
    ModuleAliases()[Lower(name)] = module;
  else
    ModuleAliases().erase(Lower(name));
}

HINSTANCE AfxLoadLibrary(LPCTSTR name) { return LoadLibrary(name); }
BOOL AfxFreeLibrary(HINSTANCE module) { return FreeLibrary(module); }

// ---- Resources -------------------------------------------------------------------------------
void SetResourceRoot(const std::string& folder) {
  std::lock_guard<std::mutex> lock(g_filesMutex);
  g_resourceRoot = folder;
}

std::string ResourceRoot() {
  {
    // Released before ProgramFolder is called, which locks the same mutex and would otherwise
    // block forever.
    std::lock_guard<std::mutex> lock(g_filesMutex);
    if (!g_resourceRoot.empty()) return g_resourceRoot;
  }
  return ProgramFolder() + "/res";
}

std::string FindResourceFile(LPCTSTR name, LPCTSTR type) { return ResourceFileFor(nullptr, name, type); }

HRSRC FindResource(HMODULE module, LPCTSTR name, LPCTSTR type) {
  std::string file = ResourceFileFor(module, name, type);
  if (file.empty()) return nullptr;
  std::lock_guard<std::mutex> lock(g_filesMutex);
  // A new key starts with an empty pointer, filled just below. The same file gives the same handle
  // each time, and nothing is read yet.
  auto& slot = ResourceCache()[file];
  if (!slot) {
    slot = std::make_unique<Resource>();
    slot->path = file;
  }
  return reinterpret_cast<HRSRC>(slot.get());
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  if (!resource) return nullptr;
  auto* r = reinterpret_cast<Resource*>(resource);
  std::lock_guard<std::mutex> lock(g_filesMutex);
  if (!r->loaded) {
    std::ifstream in(r->path, std::ios::binary);
    // loaded stays false when the file cannot be opened, so a later call tries again.
    if (!in) return nullptr;
    r->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    r->loaded = true;
  }
  return r;
}

LPVOID LockResource(HGLOBAL data) {
  if (!data) return nullptr;
  auto* r = static_cast<Resource*>(data);
  // An empty file gives null, the same answer as for a null handle.
  return r->data.empty() ? nullptr : r->data.data();
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
  if (!resource) return 0;
  auto* r = reinterpret_cast<Resource*>(resource);
  // The size comes from the data in memory, so the file is read first if need be; one that cannot
  // be opened gives 0.
  if (!r->loaded) LoadResource(module, resource);
  return static_cast<DWORD>(r->data.size());
}

BOOL FreeResource(HGLOBAL data) { return TRUE; }  // kept for the program's life, as Windows does

namespace wnd {

namespace {
std::mutex g_failuresMutex;
std::vector<std::string> g_failures;
}  // namespace

void NoteResourceFailure(const std::string& what) {
  std::lock_guard<std::mutex> lock(g_failuresMutex);
  // The same failure is recorded and printed once, however often the picture is asked for, until
  // ClearResourceFailures empties the list.
  if (std::find(g_failures.begin(), g_failures.end(), what) != g_failures.end()) return;
  g_failures.push_back(what);
  std::fprintf(stderr, "cannot load the %s\n", what.c_str());
}

std::vector<std::string> ResourceFailures() {
  std::lock_guard<std::mutex> lock(g_failuresMutex);
  return g_failures;
}

void ClearResourceFailures() {
  std::lock_guard<std::mutex> lock(g_failuresMutex);
  g_failures.clear();
}

}  // namespace wnd

// Bitmaps keep the size they have in the file: cx and cy are not used. Icons and cursors go to
// their own loaders, which use the shared cache, while a bitmap is created anew on each call.
HANDLE LoadImage(HINSTANCE instance, LPCTSTR name, UINT type, int cx, int cy, UINT flags) {
  if (type == IMAGE_ICON) return LoadIcon(instance, name);
  if (type == IMAGE_CURSOR) return LoadCursor(instance, name);
  if (type != IMAGE_BITMAP || !name) return nullptr;
  std::string file = (flags & LR_LOADFROMFILE) && !IS_INTRESOURCE(name) ? ResolveProgramPath(name)
                                                                          : ResourceFileFor(instance, name, RT_BITMAP);
  // Numbers are shown as "#101". They must not be turned into a string directly, because such a
  // name is an integer and not a pointer to text.
  const std::string shown =
      IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name)) : std::string(name);
  // An empty path means that the search found nothing. A path given with LR_LOADFROMFILE is not
  // checked for existence before, so a missing file there ends in the second message.
  if (file.empty()) {
    wnd::NoteResourceFailure("picture " + shown + ": not found");
    return nullptr;
  }
  gdi::Surface s;
  if (!gdi::LoadPicture(file.c_str(), &s)) {
    wnd::NoteResourceFailure("picture " + file + ": missing or damaged");
    return nullptr;
  }
  return gdi::CreateBitmapFromSurface(std::move(s));
}

HBITMAP LoadBitmap(HINSTANCE instance, LPCTSTR name) {
  return static_cast<HBITMAP>(LoadImage(instance, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

int LoadString(HINSTANCE instance, UINT id, LPTSTR buffer, int size) {
  // No id has a text here: the buffer becomes an empty string, and 0 tells the caller that nothing
  // was found.
  if (buffer && size > 0) buffer[0] = 0;
  return 0;
}

HICON LoadIcon(HINSTANCE instance, LPCTSTR name) {
  if (!name) return nullptr;
  // A number without an instance asks for one of the system's icons. These have no file, so
  // MakeIcon gives them a clear picture, cached under the number.
  bool system = !instance && IS_INTRESOURCE(name);
  std::string file = system ? std::string() : ResourceFileFor(instance, name, RT_GROUP_ICON);
  if (!system && file.empty()) return nullptr;
  std::string stem;
  NameStem(name, &stem);
  return MakeIcon("icon:" + (system ? std::string("sys:") : file) + stem, file, 0, false);
}

// System cursors by id; a program's cursors from res/cursor. A program cursor
// that is missing gives the arrow rather than no cursor at all.
HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR name) {
  if (!name) return nullptr;
  std::uintptr_t id = IS_INTRESOURCE(name) ? reinterpret_cast<std::uintptr_t>(name) : 0;
  // Ids from 32512 up are the system's cursors even when an instance is given; without an instance
  // any number is taken as one.
  bool system = id >= 32512 || (!instance && id != 0);
  if (system) return MakeIcon("cursor:sys:" + std::to_string(id), std::string(), id, true);
  std::string file = ResourceFileFor(instance, name, RT_GROUP_CURSOR);
  // This goes one level deep: IDC_ARROW is a system id, so the second call returns before it looks
  // for a file.
  if (file.empty()) return LoadCursor(nullptr, IDC_ARROW);
  std::string stem;
  NameStem(name, &stem);
  // A cursor known by name has no number, so the hash of its name serves as the id the host
  // receives.
  return MakeIcon("cursor:" + file, file, id ? id : std::hash<std::string>{}(stem), true);
}

HCURSOR SetCursor(HCURSOR cursor) {
  UiState& ui = Ui();
  HCURSOR old = ui.cursorShape;
  ui.cursorShape = cursor;
  // A null cursor, or one not made by LoadCursor, reaches the host as id 0.
  std::uintptr_t id = 0;
  {
    std::lock_guard<std::mutex> lock(g_filesMutex);
    auto it = CursorIds().find(cursor);
    if (it != CursorIds().end()) id = it->second;
  }
  GetHost().SetCursorShape(id);
  return old;
}

HCURSOR GetCursor() { return Ui().cursorShape; }

int ShowCursor(BOOL show) {
  UiState& ui = Ui();
  // Calls are counted, as on Windows: from 0, two hides give -2, and two shows are needed before
  // the pointer is visible again.
  ui.cursorCount += show ? 1 : -1;
  GetHost().SetCursorVisible(ui.cursorCount >= 0);
  return ui.cursorCount;
}

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  *point = Ui().cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  // Only the stored position changes; the host is not asked to move its pointer.
  Ui().cursor = POINT{x, y};
  return TRUE;
}

BOOL DestroyCursor(HCURSOR cursor) { return TRUE; }  // shared, as from LoadCursor

// ---- Shell ---------------------------------------------------------------------------------
HINSTANCE ShellExecute(HWND owner, LPCTSTR operation, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory,
                       INT showCmd) {
  auto fail = reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(2));  // "file not found"
  // No operation, or an empty one, means "open"; other verbs are refused.
  if (operation && *operation && strcasecmp(operation, "open") != 0) return fail;
  if (!file) return fail;
  std::string url = file;
  // Only web addresses are passed on, so local files and programs cannot be started through this
  // call.
  bool web = strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0;
  if (!web || url.size() > 4096) return fail;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return fail;  // one argument, nothing an opener could split
  GetHost().OpenUrl(url);
  // On Windows a result above 32 means success, and callers test for that; the 2 used for failure
  // lies below it.
  return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(42));
}
