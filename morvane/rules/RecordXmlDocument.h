// One XML document of a hand-record file: typed attribute access over
// TinyXML, with every attribute value scrambled into capital letters.
// Errors of the reader go to a message sink (the client shows them in a
// message box); texts are bytes as the file holds them (GBK).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <tinyxml.h>

namespace morvane {

using MessageSink = std::function<void(const std::string&)>;

// Messages of the reader (UTF-8).
inline constexpr const char* MSG_LOAD_FAILED = "读取游戏记录文件失败！";
inline constexpr const char* MSG_NO_ROOT = "读取根结点出错";
inline constexpr const char* MSG_NO_NODE = "读取%s结点出错";
std::string NodeMessage(std::string_view name);

class CRecordXmlDocument {
 public:
  // The fixed seed every document passes to the scramble.
  static constexpr uint16_t SCRAMBLE_SEED = 0x5A3C;

  CRecordXmlDocument();
  ~CRecordXmlDocument();
  CRecordXmlDocument(const CRecordXmlDocument&) = delete;
  CRecordXmlDocument& operator=(const CRecordXmlDocument&) = delete;

  void SetMessageSink(MessageSink sink) { m_Sink = std::move(sink); }
  void SetScramble(bool on) { m_bScramble = on; }

  static std::string ScrambleValue(std::string_view text, uint16_t seed);
  static std::string UnscrambleValue(std::string_view letters, uint16_t seed);

  // Writing.
  void NewDocument(const std::string& path);
  TiXmlElement* AddRoot(const char* name);
  TiXmlElement* AddElement(TiXmlElement* parent, const char* name);
  void SetString(TiXmlElement* element, const char* name, std::string_view text);
  void SetByte(TiXmlElement* element, const char* name, uint8_t value);
  void SetInt(TiXmlElement* element, const char* name, int32_t value);
  void SetInt64(TiXmlElement* element, const char* name, int64_t value);
  bool SaveFile();
  void Clear();

  // Reading.
  bool LoadFile(const std::string& path);
  TiXmlElement* FindChild(const char* name);
  TiXmlElement* FindChildOf(TiXmlElement* parent, const char* name);
  TiXmlElement* FindElement(const char* name);
  std::string GetString(const TiXmlElement* element, const char* name) const;
  bool GetBool(const TiXmlElement* element, const char* name) const;
  uint8_t GetByte(const TiXmlElement* element, const char* name) const;
  int32_t GetInt(const TiXmlElement* element, const char* name) const;
  int64_t GetInt64(const TiXmlElement* element, const char* name) const;

  void Report(const std::string& message) const;

 private:
  std::unique_ptr<TiXmlDocument> m_Document;
  TiXmlElement* m_Root = nullptr;
  std::string m_Path;
  bool m_bScramble = true;
  MessageSink m_Sink;
};

// The first element on the chain of first children, from `node` down, whose
// name is `name`; siblings are never searched.
TiXmlElement* FindElementByName(TiXmlElement* node, const char* name);

}  // namespace morvane
