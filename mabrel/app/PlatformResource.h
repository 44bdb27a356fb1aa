// The program-wide platform resource: the skin-resource component Artcrate,
// loaded by name, with the four skin records it fills, and the chat colour
// options of the profile section "ExGlobalOption".
#pragma once

#include <cstdint>

#include "platform/frame/ComponentLoader.h"
#include "platform/artcrate/Artcrate.h"

namespace mabrel {

using tableframe::CComponentLoader;

class CPlatformResource {
 public:
  CPlatformResource();
  virtual ~CPlatformResource() = default;
  CPlatformResource(const CPlatformResource&) = delete;
  CPlatformResource& operator=(const CPlatformResource&) = delete;

  // Creates the Artcrate interface, fills the four records and hands Camstrip
  // the video skins; false when the component cannot be made.
  bool Create();
  artcrate::IPlatformResource* GetInterface() const { return m_Loader.Get<artcrate::IPlatformResource>(); }
  const char* GetErrorText() const { return m_Loader.GetErrorText(); }

  void LoadChatOptions();
  void SaveChatOptions() const;

  COLORREF GetChatTextColour() const { return m_crChatText; }
  void SetChatTextColour(COLORREF colour) { m_crChatText = colour; }

  CComponentLoader m_Loader;
  artcrate::tagVideoFrameImage m_VideoFrameImage{};
  artcrate::tagPropertyMenuImage m_PropertyMenuImage{};
  artcrate::tagChatBarImage m_ChatBarImage{};
  artcrate::tagPropertyViewImage m_PropertyViewImage{};
  COLORREF m_crChatText = 0;
  COLORREF m_crMsgName = 0x00C80000;
  COLORREF m_crMsgNormal = 0;
  COLORREF m_crMsgSysHead = 0x000000C8;
  COLORREF m_crMsgSysString = 0x00C80000;
};

// The one platform resource of the program.
CPlatformResource& PlatformResource();

}  // namespace mabrel
