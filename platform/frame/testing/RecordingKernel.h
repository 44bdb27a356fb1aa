// A client kernel with no frame behind it: the test seats its users and sets
// its answers, and it keeps every call of the item shop's questions with
// their arguments, and every chat line, for tests of what reaches a kernel.
#pragma once

#include <string>
#include <vector>

#include "platform/frame/GlobalFrame.h"

namespace tctest {

// Questions put to the kernel go through Log() into `calls`, in call order, and are answered from
// the public fields, which a test may set directly or through Seat(). Chat lines go to `chats`
// instead, so the order between a chat and a question is not kept. The chair, watching, status and
// interface queries leave no record.
class RecordingKernel : public IClientKernel {
 public:
  struct Call {
    std::string op;
    std::vector<DWORD> args;
    bool operator==(const Call&) const = default;
  };
  struct Chat {
    DWORD target;
    std::string text;
    COLORREF colour;
    bool operator==(const Chat&) const = default;
  };

  // Seats a user (its chair and ids from the record).
  void Seat(const tagUserData& user) {
    // A chair past the array is ignored without a sign; seating a taken chair replaces its user.
    if (user.wChairID >= MAX_CHAIR) return;
    users[user.wChairID] = user;
    seated[user.wChairID] = true;
  }

  // Frees nothing: the test owns the kernel and can read its records afterwards.
  void Release() override {}
  void* QueryInterface(const FrameIID& iid, DWORD version) override {
    return iid.value == IID_IClientKernel.value && version == VER_IClientKernel ? this : nullptr;
  }
  WORD GetMeChairID() const override { return meChair; }
  const tagUserData* GetMeUserInfo() const override {
    Log("GetMeUserInfo", {});
    return At(meChair);
  }
  const tagUserData* GetUserInfo(WORD chair) const override {
    Log("GetUserInfo", {chair});
    return At(chair);
  }
  bool IsLookonMode() const override { return false; }
  bool IsAllowLookon() const override { return false; }
  BYTE GetGameStatus() const override { return GS_FREE; }
  const tagServerAttribute* GetServerAttribute() const override {
    Log("GetServerAttribute", {});
    // `hasTable` affects this answer only; GetChairCount() still reads `attribute`.
    return hasTable ? &attribute : nullptr;
  }
  bool SendChatMessage(DWORD target, const char* text, COLORREF colour) override {
    if (!text) return false;
    chats.push_back({target, text, colour});
    return true;
  }
  bool SendPropertyRequest(WORD item, WORD count, DWORD targetUserId) override {
    // Logged before the answer, so a refused purchase is recorded too: item 5, count 2, user 1001
    // gives args {5, 2, 1001}.
    Log("SendPropertyRequest", {item, count, targetUserId});
    return purchaseAnswer;
  }
  WORD GetTableID() const override {
    Log("GetTableID", {});
    return tableId;
  }
  WORD GetChairCount() const override {
    Log("GetChairCount", {});
    return attribute.wChairCount;
  }
  const tagUserData* SearchUserByUserID(DWORD userId) const override {
    Log("SearchUserByUserID", {userId});
    // Empty chairs are skipped, so their zeroed records cannot match id 0; with duplicate ids the
    // lowest chair wins.
    for (WORD c = 0; c < MAX_CHAIR; ++c)
      if (seated[c] && users[c].dwUserID == userId) return &users[c];
    return nullptr;
  }
  const tagUserData* SearchUserByGameID(DWORD gameId) const override {
    Log("SearchUserByGameID", {gameId});
    for (WORD c = 0; c < MAX_CHAIR; ++c)
      if (seated[c] && users[c].dwGameID == gameId) return &users[c];
    return nullptr;
  }

  WORD meChair = 0;
  tagUserData users[MAX_CHAIR] = {};
  bool seated[MAX_CHAIR] = {};
  tagServerAttribute attribute{};
  bool hasTable = true;
  bool purchaseAnswer = false;
  WORD tableId = 0;
  // Mutable because the const queries log here.
  mutable std::vector<Call> calls;
  std::vector<Chat> chats;

 private:
  void Log(const char* op, std::vector<DWORD> args) const { calls.push_back({op, std::move(args)}); }
  // The range check must come first, as it guards the index into `seated`. The pointer is into
  // `users`, so reseating that chair changes what an earlier caller sees.
  const tagUserData* At(WORD chair) const { return chair < MAX_CHAIR && seated[chair] ? &users[chair] : nullptr; }
};

}  // namespace tctest
