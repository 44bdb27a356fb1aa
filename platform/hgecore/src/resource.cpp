// Files: password-protected ZIP packs read with libzip, searched newest pack
// first, then the disk relative to the program's folder; file listing by
// wildcard. Packs are read only.

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/hgecore/src/engine.h"
#include "win/winbase.h"

namespace hgecore {

namespace {

constexpr zip_uint64_t kMaxFile = 256u << 20;

std::string Normalize(const char* name) {
  std::string n = name ? name : "";
  std::replace(n.begin(), n.end(), '\\', '/');
  // A drive letter means nothing here: the rest is taken as it stands.
  if (n.size() >= 2 && std::isalpha(static_cast<unsigned char>(n[0])) && n[1] == ':') n.erase(0, 2);
  while (n.rfind("./", 0) == 0) n.erase(0, 2);
  return n;
}

void* CopyOut(const std::vector<std::uint8_t>& data, DWORD* size) {
  // One byte more, zero, so text readers may treat it as a string.
  auto* out = static_cast<std::uint8_t*>(std::malloc(data.size() + 1));
  if (!out) return nullptr;
  if (!data.empty()) std::memcpy(out, data.data(), data.size());
  out[data.size()] = 0;
  if (size) *size = static_cast<DWORD>(data.size());
  return out;
}

}  // namespace

bool Engine::ReadDiskFile(const std::string& path, std::vector<std::uint8_t>* out) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<zip_uint64_t>(st.st_size) > kMaxFile)
    return false;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out->resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = out->empty() ? 0 : std::fread(out->data(), 1, out->size(), f);
  std::fclose(f);
  return got == out->size();
}

bool Engine::Resource_AttachPack(const char* filename, const char* password) {
  if (!filename) return false;
  std::string path = ResolveProgramPath(Resource_MakePath(filename));
  for (const Pack& p : packs_)
    if (p.path == path) return true;
  int err = 0;
  zip* archive = zip_open(path.c_str(), ZIP_RDONLY, &err);
  if (!archive) return false;
  if (password && *password) zip_set_default_password(archive, password);
  packs_.insert(packs_.begin(), Pack{path, archive});
  return true;
}

void Engine::Resource_RemovePack(const char* filename) {
  if (!filename) return;
  std::string path = ResolveProgramPath(Resource_MakePath(filename));
  for (auto it = packs_.begin(); it != packs_.end(); ++it) {
    if (it->path == path) {
      zip_discard(it->archive);
      packs_.erase(it);
      return;
    }
  }
}

void Engine::Resource_RemoveAllPacks() {
  for (Pack& p : packs_) zip_discard(p.archive);
  packs_.clear();
}

void* Engine::Resource_Load(const char* filename, DWORD* size) {
  if (size) *size = 0;
  if (!filename || !*filename) return nullptr;
  std::string name = Normalize(filename);
  std::vector<std::uint8_t> data;
  for (Pack& p : packs_) {
    zip_int64_t index = zip_name_locate(p.archive, name.c_str(), ZIP_FL_NOCASE);
    if (index < 0) continue;
    zip_stat_t st;
    if (zip_stat_index(p.archive, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        st.size > kMaxFile)
      continue;
    zip_file_t* f = zip_fopen_index(p.archive, static_cast<zip_uint64_t>(index), 0);
    if (!f) continue;  // wrong password or damaged entry
    data.resize(static_cast<std::size_t>(st.size));
    zip_int64_t got = data.empty() ? 0 : zip_fread(f, data.data(), data.size());
    // The read that meets the end checks the entry's CRC: a stored entry read
    // with a wrong password that passed the one-byte header check fails there.
    char past = 0;
    const bool whole = got == static_cast<zip_int64_t>(data.size()) && zip_fread(f, &past, 1) == 0;
    zip_fclose(f);
    if (whole) return CopyOut(data, size);
  }
  if (ReadDiskFile(ResolveProgramPath(Resource_MakePath(filename)), &data)) return CopyOut(data, size);
  return nullptr;
}

bool Engine::FindResourceHead(const char* filename, std::size_t count,
                              const std::function<bool(const std::uint8_t*, std::size_t)>& accept) {
  if (!filename || !*filename) return false;
  std::string name = Normalize(filename);
  std::vector<std::uint8_t> head(count);
  for (Pack& p : packs_) {
    zip_int64_t index = zip_name_locate(p.archive, name.c_str(), ZIP_FL_NOCASE);
    if (index < 0) continue;
    zip_file_t* f = zip_fopen_index(p.archive, static_cast<zip_uint64_t>(index), 0);
    if (!f) continue;
    zip_int64_t got = count ? zip_fread(f, head.data(), count) : 0;
    zip_fclose(f);
    if (got >= 0 && accept(head.data(), static_cast<std::size_t>(got))) return true;
  }
  const std::string path = ResolveProgramPath(Resource_MakePath(filename));
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<zip_uint64_t>(st.st_size) > kMaxFile)
    return false;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::size_t got = count ? std::fread(head.data(), 1, count, f) : 0;
  std::fclose(f);
  return accept(head.data(), got);
}

void Engine::Resource_Free(void* res) { std::free(res); }

const char* Engine::Resource_MakePath(const char* filename) {
  std::string folder = ProgramFolder() + "/";
  if (!filename) {
    pathBuffer_ = folder;
  } else {
    std::string n = Normalize(filename);
    pathBuffer_ = (!n.empty() && n[0] == '/') ? n : folder + n;
  }
  return pathBuffer_.c_str();
}

const char* Engine::Resource_EnumFiles(const char* wildcard) {
  if (wildcard) {
    enumNames_.clear();
    enumNext_ = 0;
    std::string full = Normalize(Resource_MakePath(wildcard));
    std::size_t slash = full.rfind('/');
    std::string dir = ResolveProgramPath(full.substr(0, slash == std::string::npos ? 0 : slash).c_str());
    std::string pattern = slash == std::string::npos ? full : full.substr(slash + 1);
    if (DIR* d = opendir(dir.c_str())) {
      while (dirent* e = readdir(d)) {
        std::string entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        struct stat st {};
        if (::stat((dir + "/" + entry).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (fnmatch(pattern.c_str(), entry.c_str(), FNM_CASEFOLD) == 0) enumNames_.push_back(entry);
      }
      closedir(d);
    }
    std::sort(enumNames_.begin(), enumNames_.end());
  }
  if (enumNext_ >= enumNames_.size()) return nullptr;
  return enumNames_[enumNext_++].c_str();
}

}  // namespace hgecore
