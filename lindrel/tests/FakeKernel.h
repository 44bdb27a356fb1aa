// A table kernel of the tests' own for Lindrel's dialog: a table of four
// chairs with the local user at chair 1, the requests, ready and chat it
// is sent, and how often the game end was notified. Linked into the test
// under the kernel's module name, with the user-face module beside it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "lindrel/protocol/Protocol.h"
#include "platform/frame/ComponentLoader.h"
#include "platform/frame/TableKernel.h"
#include "platform/glyphpad/UserFace.h"

namespace lindreltest {

class CFakeKernel : public tableframe::ITableKernel {
 public:
  struct Sent {
    WORD sub;
    std::vector<std::uint8_t> data;
  };
  void Release() override { ++releases; }
  void* QueryInterface(const tableframe::ComponentId&, std::uint32_t) override { return nullptr; }
  bool SetMessageProxy(tableframe::IUnknownEx* output) override { return output != nullptr; }
  bool Reserved3() override { return false; }
  bool InitKernel(const char*, tableframe::IUnknownEx*) override { return true; }
  bool Reserved5() override { return false; }
  bool IsLookonUser() override { return lookon; }
  bool Reserved7() override { return false; }
  const tableframe::tagTableAttribute* GetTableAttribute() override { return &attribute; }
  bool Reserved9() override { return false; }
  bool Reserved10() override { return false; }
  void NotifyGameEnd() override { ++gameEnds; }
  bool Reserved12() override { return false; }
  WORD GetMeChair() override { return me.wChairID; }
  const tagUserData* GetMeUser() override { return &me; }
  const tagUserData* GetChairUser(WORD chair) override {
    auto it = users.find(chair);
    return it == users.end() ? nullptr : &it->second;
  }
  bool Reserved16() override { return false; }
  bool SendGameData(WORD main, WORD sub, const void* data, WORD size) override {
    if (main != lindrel::MDM_GAME) ++wrongMain;
    const auto* p = static_cast<const std::uint8_t*>(data);
    sent.push_back({sub, std::vector<std::uint8_t>(p, p + size)});
    return true;
  }
  bool SendGameCommand(WORD, WORD sub) override {
    sent.push_back({sub, {}});
    return true;
  }
  bool Reserved19() override { return false; }
  bool Reserved20() override { return false; }
  bool Reserved21() override { return false; }
  bool SendReady(const void*, WORD) override {
    ++readies;
    return true;
  }
  bool SendChat(DWORD, const char* text, COLORREF) override {
    chats.push_back(text);
    return true;
  }

  tableframe::tagTableAttribute attribute{0, 0, 4, {}};
  tagUserData me{};
  std::map<WORD, tagUserData> users;
  bool lookon = false;
  int releases = 0, gameEnds = 0, readies = 0, wrongMain = 0;
  std::vector<Sent> sent;
  std::vector<std::string> chats;
  int made = 0;  // times the factory gave it out
};

inline CFakeKernel*& LinkedKernel() {
  static CFakeKernel* kernel = nullptr;
  return kernel;
}

inline tableframe::IOutsideComponent* CreateLinkedKernel(const tableframe::ComponentId* id, std::uint32_t version) {
  if (*id != tableframe::IID_ITableKernel || !tableframe::VersionPasses(version, tableframe::VER_ITableKernel))
    return nullptr;
  ++LinkedKernel()->made;
  return static_cast<tableframe::ITableKernel*>(LinkedKernel());
}

// Makes `kernel` the one the kernel module gives out (null: no module),
// and links the user-face module or takes it away.
inline void LinkModules(CFakeKernel* kernel, bool userFace = true) {
  LinkedKernel() = kernel;
  glyphpad::LinkUserFaceModule(userFace);
  tableframe::RegisterLinkedModule(tableframe::kKernelModule, tableframe::kKernelFactory,
                                   kernel ? &CreateLinkedKernel : nullptr);
}

}  // namespace lindreltest
