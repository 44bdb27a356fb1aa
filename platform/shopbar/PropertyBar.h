// The item-shop component "Shopbar": the item row a chat panel hosts and the
// bugle dialog. The row draws the eight item pictures of the skin resource;
// a click on an item asks the host through its purchase-info sink and shows
// the answer in a message box. There is no item shop behind it: what the
// host's kernel answers is all a purchase comes to. Built into the client.
#pragma once

#include <cstdint>
#include <string>

#include "platform/artcrate/Artcrate.h"
#include "platform/frame/GlobalFrame.h"
#include "platform/frame/TableKernel.h"
#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"

namespace shopbar {

inline constexpr tableframe::ComponentId IID_IPurchaseInfo{
    0xAB268205, 0xE4E7, 0x4609, {0x9A, 0xC3, 0xD6, 0x48, 0x0F, 0xD5, 0xDB, 0xFC}};
inline constexpr std::uint32_t VER_IPurchaseInfo = 0x05010100;

// What the item row asks its host, in slot order (0 release, 1 query).
class IPurchaseInfo : public tableframe::IUnknownEx {
 public:
  virtual bool IsValid() = 0;                                                       // 2
  virtual WORD GetRoomKind() = 0;                                                   // 3
  virtual bool SendPropertyRequest(WORD item, WORD count, DWORD targetUserId) = 0;  // 4
  virtual WORD GetTableID() = 0;                                                    // 5
  virtual WORD GetChairCount() = 0;                                                 // 6
  virtual DWORD Reserved7() = 0;                                                    // 7
  virtual const tagUserData* SearchUserByUserID(DWORD userId) = 0;                  // 8
  virtual const tagUserData* GetUserInfo(WORD chair) = 0;                           // 9
  virtual const tagUserData* GetMeUserInfo() = 0;                                   // 10
  virtual const tagUserData* SearchUserByGameID(DWORD gameId) = 0;                  // 11

 protected:
  ~IPurchaseInfo() = default;
};

class CPropertyBar : public CWnd {
 public:
  static constexpr int kItems = 8;
  static constexpr int kCell = 20, kGap = 2;
  static constexpr int kWidth = kItems * (kCell + kGap) + kGap, kHeight = kCell + 2 * kGap;
  // The items' names, in the order of the pictures.
  static const char* const kItemNames[kItems];

  CPropertyBar() = default;
  virtual ~CPropertyBar();

  // The module holding the pictures and the record naming them (kept).
  bool SetSkinResource(HINSTANCE module, const artcrate::tagPropertyViewImage& image);
  // The row as a child over the top-left of `parent`'s client area, above
  // its siblings.
  bool CreateBar(CWnd* parent);
  // The host's sink: kept when it answers the purchase interface (false,
  // and no sink, when it does not). The bar never releases it.
  bool SetPurchaseInfoSink(tableframe::IUnknownEx* sink);
  IPurchaseInfo* GetPurchaseInfo() const { return m_pPurchaseInfo; }

  // The item under a client point; -1 for none.
  static int HitItem(CPoint point);
  // What a click on `item` comes to, after asking the sink.
  std::string AskPurchase(int item);

  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnLButtonDown(UINT flags, CPoint point) override;

 private:
  HINSTANCE m_hModule = nullptr;
  artcrate::tagPropertyViewImage m_Image{};
  CSkinImage m_ImageBack, m_ImageItems;
  IPurchaseInfo* m_pPurchaseInfo = nullptr;
};

// The bugle dialog's line.
inline constexpr int IDC_BUGLE_TEXT = 0x5B11;

// The bugle: a modal one-line dialog over the active window; OK with a
// line sends it to the whole table through `kernel` as a chat line. IDOK or
// IDCANCEL; IDCANCEL at once without a kernel or a user.
INT_PTR ShowBugleDlg(IClientKernel* kernel, DWORD flags, const tagUserData* user);

}  // namespace shopbar
