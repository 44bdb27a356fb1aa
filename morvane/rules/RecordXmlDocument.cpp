/*
 * Writes and reads a record's XML tree, turning numbers into decimal text and, unless switched
 * off, that text into letters. A writer calls NewDocument, AddRoot, AddElement and the setters,
 * then SaveFile; a reader calls LoadFile, then the Find methods and getters. The setters end in
 * SetString and the getters start from GetString, so scrambling sits in those two places. The
 * document owns the elements, and the pointers handed out last only as long as its tree.
 */
#include "morvane/rules/RecordXmlDocument.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace morvane {

namespace {

// Constants of the running key; writer and reader share them.
constexpr uint16_t kAddend = 0x3193;
constexpr uint16_t kMultiplier = 0x52A1;

// The result is kept modulo 65536. The product is at most (255 + 65535) * 0x52A1 = 1391655870,
// which still fits a 32-bit int.
uint16_t NextKey(uint16_t key, uint8_t scrambled) {
  return static_cast<uint16_t>(kAddend - (scrambled + key) * kMultiplier);
}

// A decimal number at the start of the text (after blanks, with a sign), 0
// when there is none; out-of-range values saturate.
int64_t ReadDecimal(const std::string& text) {
  return std::strtoll(text.c_str(), nullptr, 10);
}

// The parser recurses once per nesting level; a record file nests three
// levels deep, so anything far deeper is refused before it is parsed.
constexpr int kMaxNesting = 64;
constexpr std::streamsize kMaxFileSize = 64 << 20;

// Counts open tags without building a tree: "<a><b/></a>" goes 1, 2, 1, 0. Comments, declarations
// and quoted values are stepped over, so a "<" or ">" inside quotes doesn't count. It doesn't
// check that tag names match; that is left to the parser.
bool NestsTooDeep(const std::string& text) {
  int depth = 0;
  size_t i = 0;
  const auto skipPast = [&text, &i](const char* end) {
    const size_t at = text.find(end, i);
    // An unclosed comment or declaration moves to the end of the text, which ends the scan.
    i = at == std::string::npos ? text.size() : at + std::strlen(end);
  };
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    if (text.compare(i, 4, "<!--") == 0) {
      skipPast("-->");
      continue;
    }
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (next == '?' || next == '!') {
      ++i;
      skipPast(">");
      continue;
    }
    if (next == '/') depth = depth > 0 ? depth - 1 : 0;
    else if (++depth > kMaxNesting) return true;
    // The rest of the tag, its quoted values skipped.
    for (++i; i < text.size() && text[i] != '>'; ++i) {
      if (text[i] == '"' || text[i] == '\'') {
        const size_t close = text.find(text[i], i + 1);
        // With no closing quote, i goes to the last character and the loop's ++i then ends the
        // scan.
        i = close == std::string::npos ? text.size() - 1 : close;
      } else if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '>') {
        // A self-closing tag was counted as opened above, so it is taken back here.
        depth = depth > 0 ? depth - 1 : 0;
      }
    }
  }
  return false;
}

bool ReadWholeFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamsize size = in.tellg();
  // tellg gives -1 on failure, which the first test catches. The size is checked before the buffer
  // is allocated.
  if (size < 0 || size > kMaxFileSize) return false;
  in.seekg(0);
  text.resize(static_cast<size_t>(size));
  return static_cast<bool>(in.read(text.data(), size));
}

}  // namespace

std::string NodeMessage(std::string_view name) {
  const std::string_view format = MSG_NO_NODE;
  const size_t at = format.find("%s");
  std::string message(format.substr(0, at));
  message += name;
  // The 2 is the length of "%s". The name is joined in as plain text, so a "%" in it has no
  // effect.
  message += format.substr(at + 2);
  return message;
}

CRecordXmlDocument::CRecordXmlDocument() : m_Document(std::make_unique<TiXmlDocument>()) {}
CRecordXmlDocument::~CRecordXmlDocument() = default;

// Each byte is XORed with the key's high byte and written as two base-26 digits. With a high byte
// of 0x10, "1" (0x31) becomes 0x21 = 33 = 1 * 26 + 7, so "BH". The largest byte, 255, gives "JV".
std::string CRecordXmlDocument::ScrambleValue(std::string_view text, uint16_t seed) {
  std::string letters;
  letters.reserve(text.size() * 2);
  uint16_t key = seed;
  for (char c : text) {
    const uint8_t s = static_cast<uint8_t>(c) ^ static_cast<uint8_t>(key >> 8);
    // The key moves on with the scrambled byte, not the plain one, because that is what the reader
    // has in hand at this point.
    key = NextKey(key, s);
    letters += static_cast<char>('A' + s / 26);
    letters += static_cast<char>('A' + s % 26);
  }
  return letters;
}

// Reverses ScrambleValue when given the same seed: "BH" is 33 = 0x21, and XOR 0x10 gives 0x31
// again. An odd last letter is dropped. Characters outside the scheme aren't reported; the mask
// just folds the pair to some byte.
std::string CRecordXmlDocument::UnscrambleValue(std::string_view letters, uint16_t seed) {
  std::string text;
  text.reserve(letters.size() / 2);
  uint16_t key = seed;
  for (size_t i = 0; i + 1 < letters.size(); i += 2) {
    const int high = static_cast<unsigned char>(letters[i]) - 'A';
    const int low = static_cast<unsigned char>(letters[i + 1]) - 'A';
    const uint8_t s = static_cast<uint8_t>((high * 26 + low) & 0xFF);
    text += static_cast<char>(s ^ static_cast<uint8_t>(key >> 8));
    key = NextKey(key, s);
  }
  return text;
}

void CRecordXmlDocument::NewDocument(const std::string& path) {
  // Destroys the former tree, so element pointers taken from it are dead and m_Root must be reset.
  m_Document = std::make_unique<TiXmlDocument>();
  m_Root = nullptr;
  m_Path = path;
  m_Document->LinkEndChild(new TiXmlDeclaration("1.0", "GB2312", ""));
}

TiXmlElement* CRecordXmlDocument::AddRoot(const char* name) {
  m_Root = new TiXmlElement(name);
  // The document takes ownership; m_Root only points into it.
  m_Document->LinkEndChild(m_Root);
  return m_Root;
}

TiXmlElement* CRecordXmlDocument::AddElement(TiXmlElement* parent, const char* name) {
  // A null parent gives a null element, which the setters ignore, so a failed step needs no check
  // by the caller.
  if (!parent) return nullptr;
  auto* element = new TiXmlElement(name);
  parent->LinkEndChild(element);
  return element;
}

void CRecordXmlDocument::SetString(TiXmlElement* element, const char* name, std::string_view text) {
  if (!element) return;
  const std::string value = m_bScramble ? ScrambleValue(text, SCRAMBLE_SEED) : std::string(text);
  // c_str() ends at a zero byte, so unscrambled text is cut there; scrambled text holds letters
  // only.
  element->SetAttribute(name, value.c_str());
}

void CRecordXmlDocument::SetByte(TiXmlElement* element, const char* name, uint8_t value) {
  // Widened to an int so that 65 is written as "65" and not as the character "A".
  SetInt(element, name, value);
}

void CRecordXmlDocument::SetInt(TiXmlElement* element, const char* name, int32_t value) {
  char text[64];
  std::snprintf(text, sizeof text, "%" PRId32, value);
  SetString(element, name, text);
}

void CRecordXmlDocument::SetInt64(TiXmlElement* element, const char* name, int64_t value) {
  char text[64];
  std::snprintf(text, sizeof text, "%" PRId64, value);
  SetString(element, name, text);
}

bool CRecordXmlDocument::SaveFile() { return m_Document->SaveFile(m_Path.c_str()); }

void CRecordXmlDocument::Clear() {
  m_Document->Clear();
  // The root was deleted with the tree. Path, scramble switch and sink stay as they are.
  m_Root = nullptr;
}

// Works on a separate document and takes it over only after a clean parse, so a failed load leaves
// the former tree, path and root in place.
bool CRecordXmlDocument::LoadFile(const std::string& path) {
  std::string text;
  auto document = std::make_unique<TiXmlDocument>();
  if (!ReadWholeFile(path, text) || NestsTooDeep(text)) {
    Report(MSG_LOAD_FAILED);
    return false;
  }
  // The parser steps over a UTF-8 character's whole length from its lead
  // byte, and a character cut by the end of the text can take it past the
  // terminating zero (the fuzzer found such a read 3 bytes out): zeros after
  // the text stop it there (a character is at most four bytes).
  text.append(4, '\0');
  // The comma drops Parse's return value; Error() alone decides.
  if (document->Parse(text.c_str()), document->Error()) {
    Report(MSG_LOAD_FAILED);
    return false;
  }
  m_Document = std::move(document);
  m_Path = path;
  // Steps over the declaration. It is null if there is no element, which FindChild reports later.
  m_Root = m_Document->FirstChildElement();
  return true;
}

TiXmlElement* CRecordXmlDocument::FindChild(const char* name) {
  if (!m_Root) {
    Report(MSG_NO_ROOT);
    return nullptr;
  }
  return FindChildOf(m_Root, name);
}

TiXmlElement* CRecordXmlDocument::FindChildOf(TiXmlElement* parent, const char* name) {
  TiXmlElement* child = parent ? parent->FirstChildElement(name) : nullptr;
  // A null parent is reported just like a missing child, under the child's name.
  if (!child) Report(NodeMessage(name));
  return child;
}

// Unlike FindChild it can return the root itself, and it reports nothing when the name isn't
// found.
TiXmlElement* CRecordXmlDocument::FindElement(const char* name) {
  return FindElementByName(m_Document->FirstChildElement(), name);
}

std::string CRecordXmlDocument::GetString(const TiXmlElement* element, const char* name) const {
  const char* value = element ? element->Attribute(name) : nullptr;
  // A missing element or attribute reads as empty text, which the number getters turn into 0 or
  // false.
  if (!value) return {};
  return m_bScramble ? UnscrambleValue(value, SCRAMBLE_SEED) : std::string(value);
}

bool CRecordXmlDocument::GetBool(const TiXmlElement* element, const char* name) const {
  return ReadDecimal(GetString(element, name)) != 0;
}

uint8_t CRecordXmlDocument::GetByte(const TiXmlElement* element, const char* name) const {
  // Keeps the low 8 bits: "256" reads as 0 and "-1" as 255.
  return static_cast<uint8_t>(ReadDecimal(GetString(element, name)));
}

int32_t CRecordXmlDocument::GetInt(const TiXmlElement* element, const char* name) const {
  return static_cast<int32_t>(ReadDecimal(GetString(element, name)));
}

int64_t CRecordXmlDocument::GetInt64(const TiXmlElement* element, const char* name) const {
  return ReadDecimal(GetString(element, name));
}

void CRecordXmlDocument::Report(const std::string& message) const {
  // Without a sink, messages are dropped; the caller still sees the failure in the return value.
  if (m_Sink) m_Sink(message);
}

TiXmlElement* FindElementByName(TiXmlElement* node, const char* name) {
  while (node) {
    if (std::strcmp(node->Value(), name) == 0) return node;
    // Goes down one level: for a root A with children B and C, B is found but C is not.
    node = node->FirstChildElement();
  }
  return nullptr;
}

}  // namespace morvane
