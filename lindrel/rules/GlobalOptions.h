// Program-wide chat options, kept in the profile's "GlobalOption" section.
#pragma once

#include <cstdint>

#include "lindrel/rules/Profile.h"

namespace lindrel {

class CGlobalOptions {
 public:
  // Reads every key with the current value as its default.
  void Load(const IProfile& profile);
  // Writes all six keys.
  void Save(IProfile& profile) const;

  bool m_bShowInOutMessage = false;
  uint32_t m_crChatTX = 0;  // COLORREF of the local player's chat text
  uint32_t m_crMsgName = 0;
  uint32_t m_crMsgNormal = 0;
  uint32_t m_crMsgSysHead = 0;
  uint32_t m_crMsgSysString = 0;
};

}  // namespace lindrel
