// A component library for the loader test. Its counters live in the
// environment, so that they outlast the library being unloaded:
// LOADER_LOADS and LOADER_UNLOADS count loads, LOADER_LIVE the objects not
// yet released, LOADER_SEEN what a factory saw ("<live objects> <loads - unloads>").
#include <cstdio>
#include <cstdlib>

#include "platform/frame/OutsideComponent.h"

namespace {

int Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::atoi(v) : 0;
}
// No std::to_string: its digit table would make the library one that never unloads.
void SetEnv(const char* name, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  ::setenv(name, text, 1);
}

__attribute__((constructor)) void Loaded() { SetEnv("LOADER_LOADS", Env("LOADER_LOADS") + 1); }
__attribute__((destructor)) void Unloaded() { SetEnv("LOADER_UNLOADS", Env("LOADER_UNLOADS") + 1); }

constexpr tableframe::ComponentId kId{0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr uint32_t kVersion = 0x01020300;

class Counted final : public tableframe::IOutsideComponent {
 public:
  Counted() { SetEnv("LOADER_LIVE", Env("LOADER_LIVE") + 1); }
  void Release() override {
    SetEnv("LOADER_LIVE", Env("LOADER_LIVE") - 1);
    delete this;
  }
};

}  // namespace

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT tableframe::IOutsideComponent* CreateCounted(const tableframe::ComponentId* id, uint32_t version) {
  char seen[32];
  std::snprintf(seen, sizeof seen, "%d %d", Env("LOADER_LIVE"), Env("LOADER_LOADS") - Env("LOADER_UNLOADS"));
  ::setenv("LOADER_SEEN", seen, 1);
  if (!id || !(*id == kId) || version != kVersion) return nullptr;
  return new Counted;
}

EXPORT tableframe::IOutsideComponent* CreateNothing(const tableframe::ComponentId*, uint32_t) { return nullptr; }

EXPORT tableframe::IOutsideComponent* ThrowText(const tableframe::ComponentId*, uint32_t) {
  const char* text = std::getenv("LOADER_THROW");
  throw text ? text : "磁盘已满";
}

EXPORT tableframe::IOutsideComponent* ThrowOther(const tableframe::ComponentId*, uint32_t) { throw 42; }
