/*
 * Moves the chat options between their fields and one profile section, and implements the profile
 * that lives in a map. A single table of key names and member pointers drives both loading and
 * saving of the colours, so the two directions use the same keys; the in/out flag is handled
 * beside it as 0 or 1. The map profile holds text, so integers are formatted on the way in and
 * parsed on the way out.
 */
#include "lindrel/rules/GlobalOptions.h"

#include <charconv>

namespace lindrel {

namespace {

const char kSection[] = "GlobalOption";

struct ColorKey {
  const char* key;
  uint32_t CGlobalOptions::*value;
};
constexpr ColorKey kColorKeys[] = {
    {"ChatTX", &CGlobalOptions::m_crChatTX},         {"MsgName", &CGlobalOptions::m_crMsgName},
    {"MsgNormal", &CGlobalOptions::m_crMsgNormal},   {"MsgSysHead", &CGlobalOptions::m_crMsgSysHead},
    {"MsgSysString", &CGlobalOptions::m_crMsgSysString},
};

}  // namespace

void CGlobalOptions::Load(const IProfile& profile) {
  m_bShowInOutMessage = profile.GetInt(kSection, "ShowInOutMessage", m_bShowInOutMessage ? 1 : 0) != 0;
  // Colours pass through int with their bits kept: 0xFF000000 is stored as -16777216 and casts
  // back to the same value.
  for (const ColorKey& entry : kColorKeys)
    this->*entry.value = static_cast<uint32_t>(profile.GetInt(kSection, entry.key, static_cast<int>(this->*entry.value)));
}

void CGlobalOptions::Save(IProfile& profile) const {
  profile.SetInt(kSection, "ShowInOutMessage", m_bShowInOutMessage ? 1 : 0);
  for (const ColorKey& entry : kColorKeys) profile.SetInt(kSection, entry.key, static_cast<int>(this->*entry.value));
}

int CMapProfile::GetInt(const std::string& section, const std::string& key, int defaultValue) const {
  const auto it = m_Values.find({section, key});
  if (it == m_Values.end()) return defaultValue;
  int value = 0;
  const std::string& text = it->second;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The default serves a missing key only. Text that is present but empty, not numeric or out of
  // int range gives 0, and parsing stops at the first non-digit, so "12ab" gives 12.
  return error == std::errc() ? value : 0;
}

void CMapProfile::SetInt(const std::string& section, const std::string& key, int value) {
  m_Values[{section, key}] = std::to_string(value);
}

std::string CMapProfile::GetString(const std::string& section, const std::string& key,
                                   const std::string& defaultValue) const {
  const auto it = m_Values.find({section, key});
  return it == m_Values.end() ? defaultValue : it->second;
}

void CMapProfile::SetString(const std::string& section, const std::string& key, const std::string& value) {
  m_Values[{section, key}] = value;
}

bool CMapProfile::Has(const std::string& section, const std::string& key) const {
  return m_Values.count({section, key}) != 0;
}

}  // namespace lindrel
