// The table frame's records and constants as the clients read them: the
// seat's user record, the table-attribute record, the task entries, user
// statuses and the kernel interface. Pure data: no window header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/records/Chair.h"
#include "win/windef.h"

// The record headers' constant (WORD is std::uint16_t); they sit below the
// frame.
using tc::INVALID_CHAIR;
constexpr WORD INVALID_TABLE = 0xFFFF;
constexpr int MAX_CHAIR = 8;

// User statuses (tagUserData::cbUserStatus).
constexpr BYTE US_NULL = 0;
constexpr BYTE US_FREE = 1;
constexpr BYTE US_SIT = 2;
constexpr BYTE US_READY = 3;
constexpr BYTE US_LOOKON = 4;
constexpr BYTE US_PLAYING = 5;
constexpr BYTE US_OFFLINE = 6;

constexpr BYTE GS_FREE = 0;
constexpr BYTE GS_PLAYING = 100;

constexpr int NAME_LEN = 32;

#pragma pack(push, 1)
// One seat's user. Text fields carry GBK bytes.
struct tagUserData {
  WORD wFaceID;           // 0
  DWORD dwUserID;         // 2
  DWORD dwGameID;         // 6
  DWORD dwGroupID;        // 10
  DWORD dwUserRight;      // 14
  DWORD dwMasterRight;    // 18
  BYTE cbReserved1[8];    // 22
  char szName[NAME_LEN];  // 30
  char szGroupName[NAME_LEN];   // 62
  char szUnderWrite[NAME_LEN];  // 94
  BYTE cbGender;          // 126: 1 male, 2 female
  BYTE cbMemberOrder;     // 127
  BYTE cbMasterOrder;     // 128
  BYTE cbReserved2[16];   // 129
  LONGLONG lScore;        // 145
  LONG lWinCount;         // 153
  LONG lLostCount;        // 157
  LONG lDrawCount;        // 161
  LONG lFleeCount;        // 165
  LONG lExperience;       // 169
  WORD wTableID;          // 173
  WORD wChairID;          // 175
  BYTE cbUserStatus;      // 177
  BYTE cbReserved3[70];   // 178
  DWORD dwLevel;          // 248
  BYTE cbReserved4[4];    // 252
};
static_assert(sizeof(tagUserData) == 256);
static_assert(offsetof(tagUserData, szName) == 30);
static_assert(offsetof(tagUserData, cbGender) == 126);
static_assert(offsetof(tagUserData, lScore) == 145);
static_assert(offsetof(tagUserData, wChairID) == 175);
static_assert(offsetof(tagUserData, cbUserStatus) == 177);
static_assert(offsetof(tagUserData, dwLevel) == 248);

// The table's attributes, handed out by the client kernel.
struct tagServerAttribute {
  WORD wKindID;         // 0
  WORD wServerID;       // 2
  WORD wTableKind;      // 4: 2 tax shown, 4 match table (clients' meanings)
  WORD wChairCount;     // 6
  DWORD dwVideoAddr;    // 8
  BYTE cbAutoReady;     // 12: 1 = ready at once
  BYTE cbReserved[19];  // 13
};
static_assert(sizeof(tagServerAttribute) == 32);
// The room kind of a match table.
inline constexpr WORD kMatchTableKind = 4;
static_assert(offsetof(tagServerAttribute, wTableKind) == 4);
static_assert(offsetof(tagServerAttribute, wChairCount) == 6);
static_assert(offsetof(tagServerAttribute, cbAutoReady) == 12);

// One entry of the frame's game-task list, shown by clients as "%s：%d/%d".
struct tagTaskItem {
  WORD wTaskID;        // 0
  DWORD dwReserved;    // 2
  char szTaskName[16]; // 6 (GBK)
  WORD wProgress;      // 22
  WORD wGoal;          // 24
};
static_assert(sizeof(tagTaskItem) == 26);
static_assert(offsetof(tagTaskItem, szTaskName) == 6);
static_assert(offsetof(tagTaskItem, wProgress) == 22);
#pragma pack(pop)

// Interface ids handed to CGameFrameDlg::GetClientKernel.
struct FrameIID {
  DWORD value;
};
inline constexpr FrameIID IID_IClientKernel{0x4B524E4C};
constexpr DWORD VER_IClientKernel = 0x05050100;

// The client kernel the frame dialog holds. Slot order matters to clients
// that count slots: the table-attribute record is the ninth operation.
class IClientKernel {
 public:
  virtual void Release() = 0;                                          // 1
  virtual void* QueryInterface(const FrameIID& iid, DWORD version) = 0;  // 2
  virtual WORD GetMeChairID() const = 0;                               // 3
  virtual const tagUserData* GetMeUserInfo() const = 0;                // 4
  virtual const tagUserData* GetUserInfo(WORD chair) const = 0;        // 5
  virtual bool IsLookonMode() const = 0;                               // 6
  virtual bool IsAllowLookon() const = 0;                              // 7
  virtual BYTE GetGameStatus() const = 0;                              // 8
  virtual const tagServerAttribute* GetServerAttribute() const = 0;    // 9: null when none
  // A chat line to `target` (0: everyone), in `colour`.
  virtual bool SendChatMessage(DWORD target, const char* text, COLORREF colour) = 0;  // 10
  // What the item shop asks. There is no item shop at a table here: a
  // purchase request is refused; the rest answer from the seats and the
  // table's record (null or 0 when there is none).
  virtual bool SendPropertyRequest(WORD item, WORD count, DWORD targetUserId) = 0;  // 11
  virtual WORD GetTableID() const = 0;                                              // 12: the player's
  virtual WORD GetChairCount() const = 0;                                           // 13
  virtual const tagUserData* SearchUserByUserID(DWORD userId) const = 0;            // 14
  virtual const tagUserData* SearchUserByGameID(DWORD gameId) const = 0;            // 15

 protected:
  ~IClientKernel() = default;
};

// Faces drawn by an outside component instead of the frame's own pictures.
class IUserFaceRes {
 public:
  virtual ~IUserFaceRes() = default;
  virtual SIZE GetFaceSize() const = 0;
  virtual void DrawFace(HDC dc, int x, int y, WORD faceId, bool offline) = 0;
};
