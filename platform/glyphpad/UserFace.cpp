/*
 * Registers a factory under the module's name; it answers only the user-face id at a passing
 * version. The count rises in the constructor and falls in Release, so LiveUserFaces gives the
 * objects still held.
 */
#include "platform/glyphpad/UserFace.h"

#include <atomic>

#include "platform/frame/ComponentLoader.h"
#include "platform/frame/TableKernel.h"

namespace glyphpad {

namespace {

std::atomic<int> g_live{0};

class CUserFaceRes final : public IUserFaceRes {
 public:
  CUserFaceRes() { ++g_live; }
  void Release() override {
    --g_live;
    delete this;
  }

 private:
  ~CUserFaceRes() = default;
};

tableframe::IOutsideComponent* CreateUserFaceRes(const tableframe::ComponentId* id, std::uint32_t version) {
  if (!id || *id != tableframe::IID_IUserFaceRes || !tableframe::VersionPasses(version, tableframe::VER_IUserFaceRes))
    return nullptr;
  return new CUserFaceRes;
}

}  // namespace

void LinkUserFaceModule(bool linked) {
  // A null factory takes the link away again.
  tableframe::RegisterLinkedModule(kModuleName, kUserFaceFactory, linked ? &CreateUserFaceRes : nullptr);
}

int LiveUserFaces() { return g_live; }

}  // namespace glyphpad
