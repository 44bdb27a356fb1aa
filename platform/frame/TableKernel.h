// The older table-kernel interface one client is written against: the
// kernel the client calls (ITableKernel), the event sink the client gives it
// (ITableKernelSink, 25 operations) and the text output the kernel writes
// into (IMessageOutput, 17 operations), each answering an interface
// identifier and version. Reserved operations keep their place in the slot
// order. Leaves out the kernel itself.
#pragma once

#include <cstdint>

#include "platform/frame/GlobalFrame.h"
#include "platform/frame/OutsideComponent.h"
#include "win/windef.h"

namespace tableframe {

// Identifiers are compared by value over all their fields, so a client may pass its own copy of
// one of these.
inline constexpr ComponentId IID_IUnknownEx{
    0xD9DB516E, 0x7F19, 0x4B52, {0xB9, 0xFA, 0xA8, 0x72, 0xEA, 0x58, 0xFC, 0x97}};
inline constexpr ComponentId IID_ITableKernelSink{
    0x932E4BB1, 0xFF89, 0x463E, {0x86, 0xF0, 0x51, 0x0A, 0x4E, 0xF5, 0xBF, 0x75}};
inline constexpr ComponentId IID_ITableKernel{
    0xC037C489, 0x346F, 0x4182, {0xB0, 0x7C, 0x0C, 0xEC, 0x13, 0x81, 0xFF, 0x4B}};
inline constexpr ComponentId IID_IMessageOutput{
    0xDAC9D624, 0x80D4, 0x420E, {0xB6, 0xB7, 0xD8, 0xEE, 0x0C, 0xF9, 0x7A, 0x0A}};
inline constexpr ComponentId IID_IUserFaceRes{
    0xCB2A3FBE, 0xA0E1, 0x40E7, {0x87, 0x0B, 0x24, 0x98, 0x8D, 0x27, 0xD1, 0xFC}};

// The module a client loads its kernel from, and the kernel's factory.
inline constexpr const char* kKernelModule = "Tableframe.dll";
// The application registers its factory under this module and name, and a client must ask for the
// same pair to reach it.
inline constexpr const char* kKernelFactory = "CreateClientKernel";

// The sink and the kernel differ in their sub version, 1 against 5, so neither constant passes a
// check made against the other.
inline constexpr std::uint32_t VER_ITableKernelSink = 0x05010100;
inline constexpr std::uint32_t VER_ITableKernel = 0x05050100;
inline constexpr std::uint32_t VER_IUserFaceRes = 0x05010100;

// A version is four bytes from the top: main, sub, third, fourth. A request
// passes when its main and sub versions are ours and its third byte is at
// most ours.
constexpr bool VersionPasses(std::uint32_t asked, std::uint32_t own) {
  // Against 0x05050100, a request for 0x05050000 passes since its third byte 0 is at most 1.
  // 0x05050200 fails on the third byte and 0x05010100 on the sub version. The fourth byte is not
  // compared, so 0x050501FF passes too.
  return (asked >> 24) == (own >> 24) && ((asked >> 16) & 0xFF) == ((own >> 16) & 0xFF) &&
         ((asked >> 8) & 0xFF) <= ((own >> 8) & 0xFF);
}

#pragma pack(push, 1)
// Packing keeps the fields at the offsets noted: 2 + 4 + 2 + 8 gives 16 bytes. With natural
// alignment the DWORD would move to offset 4 and the size check below would fail.
struct tagTableAttribute {
  WORD wTableID;       // 0
  DWORD dwReserved;    // 2
  WORD wChairCount;    // 6
  BYTE cbReserved[8];  // 8
};
// Passed by value to OnSocketMessage; the two words together take 4 bytes.
struct CMD_Command {
  WORD wMainCmdID;
  WORD wSubCmdID;
};
#pragma pack(pop)
static_assert(sizeof(tagTableAttribute) == 16);

// Slot numbers in the interfaces below count from 0: Release is 0 and QueryInterface is 1, so each
// derived interface starts at 2. Inserting, removing or reordering a virtual function shifts the
// slots after it and breaks clients built against the old order.
class IUnknownEx : public IOutsideComponent {
 public:
  virtual void* QueryInterface(const ComponentId& id, std::uint32_t version) = 0;

 protected:
  // Protected and not virtual: an object cannot be deleted through the interface, and the
  // destructor takes no slot.
  ~IUnknownEx() = default;
};

// The client implements this and hands it to InitKernel, which asks it for IID_ITableKernelSink.
// The kernel holds the plain pointer, so the sink must outlive the kernel's use of it.
class ITableKernelSink : public IUnknownEx {
 public:
  virtual HWND GetClientWindow() = 0;                                                                         // 2
  virtual bool ResetClient() = 0;                                                                             // 3
  virtual void CloseClient(int unused) = 0;                                                                   // 4
  virtual void Reserved5() = 0;                                                                               // 5
  virtual bool OnTimerEvent(WORD chair, UINT elapse, UINT timerId) = 0;                                       // 6
  virtual bool OnSocketMessage(CMD_Command command, const void* data, WORD size) = 0;                         // 7
  virtual bool Reserved8() = 0;                                                                               // 8
  // The watching flag tells whether the player only looks on at this table; the status and data
  // come from the link's scene.
  virtual bool OnSceneMessage(BYTE status, bool watching, const void* data, WORD size) = 0;                   // 9
  virtual bool OnChatMessage(const tagUserData* sender, DWORD other, const char* text, COLORREF colour) = 0;  // 10
  virtual WORD SwitchViewChair(WORD chair) = 0;                                                               // 11
  virtual void Reserved12() = 0;                                                                              // 12
  virtual bool Reserved13() = 0;                                                                              // 13
  virtual void OnUserEnter(const tagUserData* user, WORD chair, bool watching) = 0;                           // 14
  // The script kernel passes a copy that lives only for this call, so a client that needs the
  // record later must copy it.
  virtual void OnUserLeave(const tagUserData* user, WORD chair, bool watching) = 0;                           // 15
  virtual void OnUserScore(const tagUserData* user, WORD chair, bool watching) = 0;                           // 16
  // The script kernel has already stored the new status in the record, and the watching flag is
  // true when that status is US_LOOKON.
  virtual void OnUserStatus(const tagUserData* user, WORD chair, bool watching) = 0;                          // 17
  virtual void Reserved18() = 0;
  virtual void Reserved19() = 0;
  virtual void Reserved20() = 0;
  virtual void Reserved21() = 0;
  virtual void Reserved22() = 0;
  virtual void Reserved23() = 0;
  virtual void Reserved24() = 0;

 protected:
  ~ITableKernelSink() = default;
};

// The client's text output, handed over through SetMessageProxy, which asks it for
// IID_IMessageOutput with the sink's version.
class IMessageOutput : public IUnknownEx {
 public:
  virtual bool Reserved2() = 0;
  virtual bool Reserved3() = 0;
  virtual bool Reserved4() = 0;
  virtual bool Reserved5() = 0;
  virtual bool Reserved6() = 0;
  virtual bool Reserved7() = 0;
  virtual void* CreateChatEdit() = 0;  // 8: a rich edit owned by the caller
  virtual bool Reserved9() = 0;
  virtual bool Reserved10() = 0;
  virtual bool Reserved11() = 0;
  virtual bool InsertSystemMessage(const char* text, COLORREF colour) = 0;  // 12
  virtual bool Reserved13() = 0;
  virtual bool Reserved14() = 0;
  virtual bool Reserved15() = 0;
  virtual bool InsertUserMessage(const char* sender, const char* text, COLORREF colour) = 0;  // 16

 protected:
  ~IMessageOutput() = default;
};

// A client gives its sink to InitKernel, which starts the table; seat and user lookups have
// content only once the link has delivered a table.
class ITableKernel : public IUnknownEx {
 public:
  virtual bool SetMessageProxy(IUnknownEx* output) = 0;  // 2
  virtual bool Reserved3() = 0;
  // The script kernel does not read the command line. It returns false if the sink does not answer
  // its identifier and version, or if no script can be loaded.
  virtual bool InitKernel(const char* commandLine, IUnknownEx* sink) = 0;  // 4
  virtual bool Reserved5() = 0;
  virtual bool IsLookonUser() = 0;  // 6
  virtual bool Reserved7() = 0;
  virtual const tagTableAttribute* GetTableAttribute() = 0;  // 8
  virtual bool Reserved9() = 0;
  virtual bool Reserved10() = 0;
  virtual void NotifyGameEnd() = 0;  // 11
  virtual bool Reserved12() = 0;
  virtual WORD GetMeChair() = 0;                            // 13
  virtual const tagUserData* GetMeUser() = 0;               // 14
  // Null for an empty chair or one outside 0 to 7, so the result must be tested before use.
  virtual const tagUserData* GetChairUser(WORD chair) = 0;  // 15
  virtual bool Reserved16() = 0;
  virtual bool SendGameData(WORD main, WORD sub, const void* data, WORD size) = 0;  // 17
  // The same request as SendGameData with no data: the script kernel passes the link a null
  // pointer and size 0.
  virtual bool SendGameCommand(WORD main, WORD sub) = 0;                            // 18
  virtual bool Reserved19() = 0;
  virtual bool Reserved20() = 0;
  virtual bool Reserved21() = 0;
  virtual bool SendReady(const void* data, WORD size) = 0;                     // 22
  virtual bool SendChat(DWORD target, const char* text, COLORREF colour) = 0;  // 23

 protected:
  ~ITableKernel() = default;
};

}  // namespace tableframe
