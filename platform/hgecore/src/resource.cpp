// Files: password-protected ZIP packs read with libzip, searched newest pack
// first, then the disk relative to the program's folder; file listing by
// wildcard. Packs are read only.

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/hgecore/src/PackCipher.h"
#include "platform/hgecore/src/engine.h"
#include "win/winbase.h"

namespace hgecore {

namespace {

// 256 MiB. Sizes within this limit also fit the 32-bit counts of zlib and the DWORD handed out by
// CopyOut.
constexpr zip_uint64_t kMaxFile = 256u << 20;

// Slashes are turned first, so the later steps need to know only one kind: ".\gfx\a.png" becomes
// "gfx/a.png". After a drive letter a leading slash remains, as in "C:\gfx\a.png" to "/gfx/a.png".
// Null gives an empty name.
std::string Normalize(const char* name) {
  std::string n = name ? name : "";
  std::replace(n.begin(), n.end(), '\\', '/');
  // A drive letter means nothing here: the rest is taken as it stands.
  if (n.size() >= 2 && std::isalpha(static_cast<unsigned char>(n[0])) && n[1] == ':') n.erase(0, 2);
  while (n.rfind("./", 0) == 0) n.erase(0, 2);
  return n;
}

// The block comes from malloc and belongs to the caller, who returns it through Resource_Free. The
// size reported leaves out the added zero, and an empty file still gives a non-null block.
void* CopyOut(const std::vector<std::uint8_t>& data, DWORD* size) {
  // One byte more, zero, so text readers may treat it as a string.
  auto* out = static_cast<std::uint8_t*>(std::malloc(data.size() + 1));
  if (!out) return nullptr;
  if (!data.empty()) std::memcpy(out, data.data(), data.size());
  out[data.size()] = 0;
  if (size) *size = static_cast<DWORD>(data.size());
  return out;
}

// The keys move on with each plain byte, so the bytes go one after another;
// they are loaded and stored eight at a time.
struct CipherKeys {
  const z_crc_t* crc;
  std::uint32_t k0, k1, k2;

  // The order matters: k1 takes in the new k0, and k2 the new k1. The keys follow the plain byte,
  // so one wrong byte spoils those after it.
  void Update(std::uint8_t plain) {
    k0 = crc[(k0 ^ plain) & 0xFFu] ^ (k0 >> 8);
    k1 = (k1 + (k0 & 0xFFu)) * 134775813u + 1u;
    k2 = crc[(k2 ^ (k1 >> 24)) & 0xFFu] ^ (k2 >> 8);
  }
  std::uint8_t Decrypt(std::uint8_t c) {
    // Only bits 8 to 15 of the product are used. They depend on just the low 16 bits of t, so
    // 32-bit arithmetic gives the same byte as the 16-bit value of the ZIP format.
    const std::uint32_t t = k2 | 2u;
    const auto plain = static_cast<std::uint8_t>(c ^ ((t * (t ^ 1u)) >> 8));
    Update(plain);
    return plain;
  }
};

// An entry of the traditional cipher with a method we inflate ourselves;
// anything else is read through libzip.
bool OurCipherEntry(const zip_stat_t& st) {
  // libzip marks in valid which fields it filled in. The readers below rely on all of these, so an
  // entry lacking one is not taken.
  constexpr zip_uint64_t need = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD |
                                ZIP_STAT_ENCRYPTION_METHOD;
  return (st.valid & need) == need && st.encryption_method == ZIP_EM_TRAD_PKWARE &&
         (st.comp_method == ZIP_CM_STORE || st.comp_method == ZIP_CM_DEFLATE);
}

// Inflates raw deflate data into exactly `out->size()` bytes.
bool InflateExactly(const std::uint8_t* in, std::size_t n, std::vector<std::uint8_t>* out) {
  z_stream z{};
  // Negative window bits select raw deflate, without zlib's header and checksum, as ZIP stores it.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  std::uint8_t spare = 0;
  z.next_in = const_cast<Bytef*>(in);
  z.avail_in = static_cast<uInt>(n);
  // An empty entry still gets one byte of room, so that zlib has a real output pointer. A byte
  // written there makes total_out 1 instead of 0, and the entry fails.
  z.next_out = out->empty() ? &spare : out->data();
  z.avail_out = out->empty() ? 1u : static_cast<uInt>(out->size());
  // All input and output are given at once, so one call must reach the end of the stream. Data
  // longer than expected does not end, and shorter data fails the total_out test.
  const int r = inflate(&z, Z_FINISH);
  const bool ok = r == Z_STREAM_END && z.total_out == out->size();
  inflateEnd(&z);
  return ok;
}

}  // namespace

// Runs the password through the starting keys. Null or an empty password leaves them as they were.
PackCipher::PackCipher(const char* password) {
  CipherKeys k{get_crc_table(), key0, key1, key2};
  for (const char* p = password; p && *p; ++p) k.Update(static_cast<std::uint8_t>(*p));
  key0 = k.k0;
  key1 = k.k1;
  key2 = k.k2;
}

// Decrypts in place and writes the keys back at the end, so the next call goes on in the same
// stream. Callers must pass an entry's bytes in order and without gaps, its header first.
void PackCipher::Decrypt(std::uint8_t* data, std::size_t n) {
  CipherKeys k{get_crc_table(), key0, key1, key2};
  std::size_t i = 0;
  // Shifting takes the lowest byte first, which is the first byte in memory only on a
  // little-endian machine. Others use the plain loop below, which also takes the rest: of 20
  // bytes, 16 go in two rounds and 4 remain.
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= n; i += 8) {
      std::uint64_t in;
      std::memcpy(&in, data + i, 8);
      std::uint64_t out = 0;
      for (int b = 0; b < 64; b += 8) out |= std::uint64_t{k.Decrypt(static_cast<std::uint8_t>(in >> b))} << b;
      std::memcpy(data + i, &out, 8);
    }
  }
  for (; i < n; ++i) data[i] = k.Decrypt(data[i]);
  key0 = k.k0;
  key1 = k.k1;
  key2 = k.k2;
}

namespace {

// Opens an entry of the traditional cipher as stored (encrypted, maybe
// deflated) and checks the password against its header, whose last byte is
// the CRC's top byte or the DOS time's (writers use either). Null for a wrong
// password or a header cut short.
zip_file_t* OpenCipherEntry(const Pack& p, zip_uint64_t index, const zip_stat_t& st, PackCipher* cipher) {
  // The first test keeps the unsigned subtractions after it from wrapping. A stored entry is not
  // compressed, so without its header it must be exactly as long as the file.
  if (st.comp_size < kPackCipherHeader || st.comp_size - kPackCipherHeader > kMaxFile ||
      (st.comp_method == ZIP_CM_STORE && st.comp_size - kPackCipherHeader != st.size))
    return nullptr;
  // The flag makes libzip hand over the bytes still encrypted. On success both the file and the
  // cipher stand just behind the header, ready for the data, and the caller closes the file.
  zip_file_t* f = zip_fopen_index(p.archive, index, ZIP_FL_ENCRYPTED);
  if (!f) return nullptr;
  std::uint8_t header[kPackCipherHeader];
  bool ok = zip_fread(f, header, sizeof header) == static_cast<zip_int64_t>(sizeof header);
  if (ok) {
    cipher->Decrypt(header, sizeof header);
    const std::uint8_t check = header[kPackCipherHeader - 1];
    ok = check == (st.crc >> 24);
    if (!ok && (st.valid & ZIP_STAT_MTIME)) {
      std::tm tm{};
      const std::time_t t = st.mtime;
      // The top byte of a DOS time is five bits of hour and the upper three of the minute: 14:37
      // gives 112 | 4, which is 116.
      if (localtime_r(&t, &tm)) ok = check == static_cast<std::uint8_t>((tm.tm_hour << 3) | (tm.tm_min >> 3));
    }
  }
  if (!ok) {
    zip_fclose(f);
    return nullptr;
  }
  return f;
}

// A whole entry of the traditional cipher, decrypted, inflated if deflated
// and its CRC checked; false (the next pack, then the disk) for a wrong
// password or a damaged entry.
bool ReadCipherEntry(const Pack& p, zip_uint64_t index, const zip_stat_t& st, std::vector<std::uint8_t>* out) {
  PackCipher cipher(p.password.c_str());
  zip_file_t* f = OpenCipherEntry(p, index, st, &cipher);
  if (!f) return false;
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(st.comp_size - kPackCipherHeader));
  const zip_int64_t got = raw.empty() ? 0 : zip_fread(f, raw.data(), raw.size());
  zip_fclose(f);
  if (got != static_cast<zip_int64_t>(raw.size())) return false;
  cipher.Decrypt(raw.data(), raw.size());
  if (st.comp_method == ZIP_CM_STORE) {
    *out = std::move(raw);
  } else {
    out->resize(static_cast<std::size_t>(st.size));
    if (!InflateExactly(raw.data(), raw.size(), out)) return false;
  }
  // The header check is a single byte, which a wrong password passes about once in 256 times. The
  // CRC over the whole content catches those.
  const std::uint32_t crc = static_cast<std::uint32_t>(crc32_z(crc32_z(0, nullptr, 0), out->data(), out->size()));
  return crc == st.crc;
}

// The first `count` bytes of such an entry (fewer if it is shorter), with
// only as much read, decrypted and inflated as they need.
bool ReadCipherHead(const Pack& p, zip_uint64_t index, const zip_stat_t& st, std::size_t count,
                    std::vector<std::uint8_t>* out) {
  // No CRC can be checked on a part of the content, so the caller must judge the bytes itself, as
  // FindResourceHead does through accept.
  PackCipher cipher(p.password.c_str());
  zip_file_t* f = OpenCipherEntry(p, index, st, &cipher);
  if (!f) return false;
  zip_uint64_t rawLeft = st.comp_size - kPackCipherHeader;
  out->resize(static_cast<std::size_t>(std::min<zip_uint64_t>(count, st.size)));
  bool ok = true;
  if (st.comp_method == ZIP_CM_STORE) {
    ok = out->empty() || zip_fread(f, out->data(), out->size()) == static_cast<zip_int64_t>(out->size());
    if (ok) cipher.Decrypt(out->data(), out->size());
  } else if (!out->empty()) {
    z_stream z{};
    ok = inflateInit2(&z, -MAX_WBITS) == Z_OK;
    std::uint8_t raw[1024];
    z.next_out = out->data();
    z.avail_out = static_cast<uInt>(out->size());
    int r = Z_OK;
    // Reads up to 1024 bytes whenever zlib has used up its input, and stops once the output is
    // full or the stream ends. Running out of input before either is a failure.
    while (ok && z.avail_out > 0 && r == Z_OK) {
      if (z.avail_in == 0) {
        const auto n = static_cast<std::size_t>(std::min<zip_uint64_t>(sizeof raw, rawLeft));
        if (n == 0 || zip_fread(f, raw, n) != static_cast<zip_int64_t>(n)) {
          ok = false;
          break;
        }
        rawLeft -= n;
        cipher.Decrypt(raw, n);
        z.next_in = raw;
        z.avail_in = static_cast<uInt>(n);
      }
      r = inflate(&z, Z_NO_FLUSH);
    }
    ok = ok && (r == Z_OK || r == Z_STREAM_END);
    // A stream that ended early leaves room unused, which is cut off so that the size tells how
    // many bytes are real.
    out->resize(out->size() - z.avail_out);
    inflateEnd(&z);
  }
  zip_fclose(f);
  return ok;
}

}  // namespace

bool Engine::ReadDiskFile(const std::string& path, std::vector<std::uint8_t>* out) {
  struct stat st {};
  // Only regular files are read, so a directory of that name counts as not found.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<zip_uint64_t>(st.st_size) > kMaxFile)
    return false;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out->resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = out->empty() ? 0 : std::fread(out->data(), 1, out->size(), f);
  std::fclose(f);
  // A file that became shorter since its size was taken is refused.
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
  // Put in front, so its files hide those of the same name in packs attached earlier. The password
  // is kept as well as given to libzip, since our own cipher needs it.
  packs_.insert(packs_.begin(), Pack{path, archive, password ? password : ""});
  return true;
}

void Engine::Resource_RemovePack(const char* filename) {
  if (!filename) return;
  std::string path = ResolveProgramPath(Resource_MakePath(filename));
  for (auto it = packs_.begin(); it != packs_.end(); ++it) {
    if (it->path == path) {
      zip_discard(it->archive);
      // Erasing makes the iterator invalid, so the loop is left at once.
      packs_.erase(it);
      return;
    }
  }
}

void Engine::Resource_RemoveAllPacks() {
  for (Pack& p : packs_) zip_discard(p.archive);
  packs_.clear();
}

// A pack that lacks the entry, or cannot read it whole, does not end the search: the next pack is
// tried and at last the disk. The size is set to 0 first and stays so on failure.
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
    if (!p.password.empty() && OurCipherEntry(st)) {
      if (ReadCipherEntry(p, static_cast<zip_uint64_t>(index), st, &data)) return CopyOut(data, size);
      continue;
    }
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

// Offers the first bytes of each file of this name to accept, in the same order as Resource_Load,
// until one is taken. Fewer than count bytes may be passed, so accept must check the length.
bool Engine::FindResourceHead(const char* filename, std::size_t count,
                              const std::function<bool(const std::uint8_t*, std::size_t)>& accept) {
  if (!filename || !*filename) return false;
  std::string name = Normalize(filename);
  std::vector<std::uint8_t> head(count);
  for (Pack& p : packs_) {
    zip_int64_t index = zip_name_locate(p.archive, name.c_str(), ZIP_FL_NOCASE);
    if (index < 0) continue;
    zip_stat_t st;
    if (!p.password.empty() && zip_stat_index(p.archive, static_cast<zip_uint64_t>(index), 0, &st) == 0 &&
        OurCipherEntry(st)) {
      if (ReadCipherHead(p, static_cast<zip_uint64_t>(index), st, count, &head) && accept(head.data(), head.size()))
        return true;
      continue;
    }
    // ReadCipherHead may have shortened the buffer for an earlier pack, so it gets its full length
    // back before the read.
    head.resize(count);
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
  head.resize(count);
  std::size_t got = count ? std::fread(head.data(), 1, count, f) : 0;
  std::fclose(f);
  return accept(head.data(), got);
}

void Engine::Resource_Free(void* res) { std::free(res); }

// The result points into pathBuffer_, which the next call overwrites, so it must be used or copied
// before then. A name starting with a slash stays as it is; others are put under the program's
// folder.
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
    // readdir gives names in no set order; sorting makes the listing the same on each run.
    std::sort(enumNames_.begin(), enumNames_.end());
  }
  if (enumNext_ >= enumNames_.size()) return nullptr;
  return enumNames_[enumNext_++].c_str();
}

}  // namespace hgecore
