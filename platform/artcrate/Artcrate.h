// The skin-resource component "Artcrate": its identifier and version, the
// interface its factory "CreatePlatformResource" hands out and the four skin
// records it fills. The records hold resource ids of pictures in its resource
// module (res/artcrate/ beside the library). Leaves out the pictures' look.
#pragma once

#include <cstdint>

#include "platform/frame/OutsideComponent.h"
#include "win/afxwin.h"

namespace artcrate {

inline constexpr tableframe::ComponentId IID_IPlatformResource{0x402350CA, 0x9DFC, 0x46B6, {0xA8, 0x87, 0x85, 0xAD, 0x79, 0xFF, 0x9B, 0x0D}};
inline constexpr uint32_t VER_IPlatformResource = 0x05010100;
inline constexpr const char* kLibrary = "Artcrate.dll";
inline constexpr const char* kFactory = "CreatePlatformResource";

// The video seat's frame: eight frame pieces, the face panel's back, the
// seat's buttons, the rest unused.
struct tagVideoFrameImage {
  uint32_t uFrame[8];
  uint32_t uPanelBack;
  uint32_t uButtons[8];
  uint32_t uReserved[9];
};
static_assert(sizeof(tagVideoFrameImage) == 104);

struct tagPropertyMenuImage {
  uint32_t uMenuBack;
  uint32_t uItemHover;
  uint32_t uReserved[9];
};
static_assert(sizeof(tagPropertyMenuImage) == 44);

// The chat bar's skin: ids 0-7 the lower frame's pieces, 16-23 the upper
// frame's, 27-31 the colour, send, emoticon, bugle and clear buttons.
struct tagChatBarImage {
  uint32_t uIds[42];
};
static_assert(sizeof(tagChatBarImage) == 168);
enum ChatBarPiece : int {
  kLowerFrame = 0,
  kUpperFrame = 16,
  kColourButton = 27,
  kSendButton = 28,
  kEmoticonButton = 29,
  kBugleButton = 30,
  kClearButton = 31,
};

// The item row: its back, the strip of eight item pictures, the rest unused.
struct tagPropertyViewImage {
  uint32_t uBack;
  uint32_t uItems[8];  // [0] the strip
  uint32_t uReserved[40];
};
static_assert(sizeof(tagPropertyViewImage) == 196);

class IPlatformResource : public tableframe::IOutsideComponent {
 public:
  // The module whose resources hold the records' pictures.
  virtual HINSTANCE GetResInstance() = 0;
  virtual bool GetPropertyViewImage(tagPropertyViewImage* image) = 0;
  virtual bool GetChatBarImage(tagChatBarImage* image) = 0;
  virtual bool GetVideoFrameImage(tagVideoFrameImage* image) = 0;
  virtual bool GetPropertyMenuImage(tagPropertyMenuImage* image) = 0;

 protected:
  ~IPlatformResource() = default;
};

}  // namespace artcrate
