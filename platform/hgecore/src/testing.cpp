// Back-buffer access, held drawing, and pack writing for tests and build tools.

#include "platform/hgecore/testing.h"

#include <zip.h>

#include <cctype>
#include <cstdio>

#include "platform/hgecore/drawing.h"
#include "platform/hgecore/src/engine.h"

namespace hgecore {

const gdi::Surface* BackBuffer() {
  Engine* e = TheEngine();
  // The surface belongs to the engine, so the pointer must not be kept past the engine's life.
  return e ? &e->BackBuffer() : nullptr;
}

void DrawNextSceneWhole() {
  if (Engine* e = TheEngine()) e->DrawNextSceneWhole();
}

void HoldDrawing(bool held) {
  if (Engine* e = TheEngine()) e->HoldDrawing(held);
}

bool DrawingHeld() {
  Engine* e = TheEngine();
  return e && e->DrawingHeld();
}

bool WritePack(const std::string& path, const std::string& password,
               const std::vector<std::pair<std::string, std::string>>& entries) {
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) return false;
  for (const auto& [name, data] : entries) {
    // The last argument 0 leaves the bytes with the caller: libzip reads them from `entries` at
    // zip_close, so the strings must stay unchanged until then.
    zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
    zip_int64_t index = src ? zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE) : -1;
    if (index < 0) {
      // A successful add hands the source to the archive; after a failed one it is still ours to
      // free.
      if (src) zip_source_free(src);
      zip_discard(z);
      return false;
    }
    // Pictures and sounds are compressed already: stored, they are read
    // without inflating them for a few per cent of room.
    const std::size_t dot = name.rfind('.');
    // A name without a dot gets an empty extension and keeps the default compression; "A.PNG"
    // gives "png" after lowering.
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if ((ext == "png" || ext == "mp3" || ext == "ogg") &&
        zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) != 0) {
      zip_discard(z);
      return false;
    }
    // With an empty password the entries are written unencrypted.
    if (!password.empty() &&
        zip_file_set_encryption(z, static_cast<zip_uint64_t>(index), ZIP_EM_TRAD_PKWARE, password.c_str()) != 0) {
      zip_discard(z);
      return false;
    }
  }
  // The archive is written out here, and a failed close leaves the handle open, so it still has to
  // be discarded.
  if (zip_close(z) != 0) {
    zip_discard(z);
    std::remove(path.c_str());
    return false;
  }
  return true;
}

}  // namespace hgecore
