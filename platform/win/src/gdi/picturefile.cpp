// Picture files decoded once per process: a later load of the same file,
// unchanged (same device, inode, size and modification time), copies the
// pixels kept from the first decoding instead of reading and decoding again.
// File times move in coarse steps: a file rewritten in place at the same size
// within one step still gives the pixels kept before.
#include <sys/stat.h>

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "win/surface.h"

namespace gdi {

namespace {

// Past this many bytes of kept pixels, further pictures are decoded each time.
constexpr std::size_t kKeptBytes = std::size_t{128} << 20;

struct FileKey {
  dev_t device;
  ino_t inode;
  bool operator<(const FileKey& o) const { return device != o.device ? device < o.device : inode < o.inode; }
};

struct Kept {
  off_t size;
  timespec modified;
  std::shared_ptr<const Surface> picture;
};

struct Pictures {
  std::mutex mutex;
  std::map<FileKey, Kept> byFile;
  std::size_t bytes = 0;
};

Pictures& ThePictures() {
  static Pictures pictures;
  return pictures;
}

std::size_t BytesOf(const Surface& s) { return s.pixels.size() * sizeof(s.pixels[0]); }

bool Same(const Kept& k, const struct stat& st) {
  return k.size == st.st_size && k.modified.tv_sec == st.st_mtim.tv_sec && k.modified.tv_nsec == st.st_mtim.tv_nsec;
}

}  // namespace

bool LoadPicture(const char* path, Surface* out) {
  struct stat st {};
  if (!path || !out || ::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return path && out && LoadPng(path, out);
  const FileKey key{st.st_dev, st.st_ino};
  Pictures& pictures = ThePictures();
  {
    std::lock_guard<std::mutex> lock(pictures.mutex);
    auto it = pictures.byFile.find(key);
    if (it != pictures.byFile.end() && Same(it->second, st)) {
      *out = *it->second.picture;
      return true;
    }
  }
  Surface decoded;
  if (!LoadPng(path, &decoded)) return false;
  std::lock_guard<std::mutex> lock(pictures.mutex);
  auto it = pictures.byFile.find(key);
  if (it != pictures.byFile.end()) {
    pictures.bytes -= BytesOf(*it->second.picture);
    pictures.byFile.erase(it);
  }
  if (pictures.bytes + BytesOf(decoded) <= kKeptBytes) {
    pictures.bytes += BytesOf(decoded);
    pictures.byFile.emplace(key, Kept{st.st_size, st.st_mtim, std::make_shared<const Surface>(decoded)});
  }
  *out = std::move(decoded);
  return true;
}

}  // namespace gdi
