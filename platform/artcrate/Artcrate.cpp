// The skin-resource component: a shared library the client opens by name.
// It links nothing of the toolkit: the host hands it its module handle.
#include "platform/artcrate/Artcrate.h"

#include <cstring>

namespace artcrate {
namespace {

HMODULE g_self = nullptr;

// Picture ids in res/artcrate/bitmap/ (artcrate_art.txt).
constexpr uint32_t kChatLower = 2000;    // 2000-2007
constexpr uint32_t kChatUpper = 2010;    // 2010-2017
constexpr uint32_t kChatButtons = 2020;  // colour, send, emoticon, bugle, clear
constexpr uint32_t kVideoFrame = 2100;   // 2100-2107, panel back 2108
constexpr uint32_t kItems = 2200;        // back 2200, the strip of eight items 2201
constexpr uint32_t kMenu = 2300;         // back, hover

class CPlatformResourceImpl final : public IPlatformResource {
 public:
  void Release() override { delete this; }
  HINSTANCE GetResInstance() override { return g_self; }
  bool GetPropertyViewImage(tagPropertyViewImage* image) override {
    if (!image) return false;
    std::memset(image, 0, sizeof *image);
    image->uBack = kItems;
    image->uItems[0] = kItems + 1;
    return true;
  }
  bool GetChatBarImage(tagChatBarImage* image) override {
    if (!image) return false;
    std::memset(image, 0, sizeof *image);
    for (uint32_t i = 0; i < 8; ++i) {
      image->uIds[kLowerFrame + i] = kChatLower + i;
      image->uIds[kUpperFrame + i] = kChatUpper + i;
    }
    for (uint32_t i = 0; i < 5; ++i) image->uIds[kColourButton + i] = kChatButtons + i;
    return true;
  }
  bool GetVideoFrameImage(tagVideoFrameImage* image) override {
    if (!image) return false;
    std::memset(image, 0, sizeof *image);
    for (uint32_t i = 0; i < 8; ++i) image->uFrame[i] = kVideoFrame + i;
    image->uPanelBack = kVideoFrame + 8;
    return true;
  }
  bool GetPropertyMenuImage(tagPropertyMenuImage* image) override {
    if (!image) return false;
    std::memset(image, 0, sizeof *image);
    image->uMenuBack = kMenu;
    image->uItemHover = kMenu + 1;
    return true;
  }
};

}  // namespace
}  // namespace artcrate

#define ARTCRATE_EXPORT extern "C" __attribute__((visibility("default")))

ARTCRATE_EXPORT void TcModuleLoaded(HMODULE self) { artcrate::g_self = self; }

// Answers only its own identifier and version.
ARTCRATE_EXPORT tableframe::IOutsideComponent* CreatePlatformResource(const tableframe::ComponentId* id,
                                                                      uint32_t version) {
  if (!id || !(*id == artcrate::IID_IPlatformResource) || version != artcrate::VER_IPlatformResource) return nullptr;
  return new artcrate::CPlatformResourceImpl;
}
