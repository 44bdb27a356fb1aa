/*
 * Holds the skin component's loader, four image records taken from it, and the chat colours, which
 * travel to and from the application profile through one shared table. Create has to succeed
 * before the records contain anything but zeros. PlatformResource() returns the same object to
 * every caller, so the chat bar reads the records filled here and shares the text colour.
 */
#include "mabrel/app/PlatformResource.h"

#include "platform/camstrip/VideoService.h"

namespace mabrel {

namespace {
constexpr const char* kSection = "ExGlobalOption";
}  // namespace

CPlatformResource::CPlatformResource()
    : m_Loader(artcrate::IID_IPlatformResource, artcrate::VER_IPlatformResource, artcrate::kFactory,
               artcrate::kLibrary) {}

bool CPlatformResource::Create() {
  // The interface pointer is used unchecked below, so a failed creation must leave here, with the
  // records still untouched.
  if (!m_Loader.CreateInstance()) return false;
  artcrate::IPlatformResource* res = GetInterface();
  res->GetVideoFrameImage(&m_VideoFrameImage);
  res->GetPropertyMenuImage(&m_PropertyMenuImage);
  res->GetChatBarImage(&m_ChatBarImage);
  res->GetPropertyViewImage(&m_PropertyViewImage);
  // Two of the records are passed on here, so this call has to follow the getters that fill them.
  camstrip::CVideoServiceManager::GetInstance()->SetSkinResource(res->GetResInstance(), m_VideoFrameImage,
                                                                 m_PropertyMenuImage);
  return true;
}

// The five keys in profile order and the option each holds.
struct ChatOption {
  const char* key;
  // A pointer to member lets loading and saving walk the same table, so a key cannot be read into
  // one colour and written from another.
  COLORREF CPlatformResource::*value;
};
constexpr ChatOption kChatOptions[] = {{"ChatTX", &CPlatformResource::m_crChatText},
                                       {"MsgName", &CPlatformResource::m_crMsgName},
                                       {"MsgNormal", &CPlatformResource::m_crMsgNormal},
                                       {"MsgSysHead", &CPlatformResource::m_crMsgSysHead},
                                       {"MsgSysString", &CPlatformResource::m_crMsgSysString}};

void CPlatformResource::LoadChatOptions() {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  // The current value doubles as the default: without a "MsgName" entry, m_crMsgName stays
  // 0x00C80000.
  for (const ChatOption& o : kChatOptions)
    this->*o.value = static_cast<COLORREF>(app->GetProfileInt(kSection, o.key, static_cast<int>(this->*o.value)));
}

void CPlatformResource::SaveChatOptions() const {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  for (const ChatOption& o : kChatOptions) app->WriteProfileInt(kSection, o.key, static_cast<int>(this->*o.value));
}

CPlatformResource& PlatformResource() {
  // Constructed on the first call, so its use does not depend on the initialisation order of other
  // globals.
  static CPlatformResource resource;
  return resource;
}

}  // namespace mabrel
