/*
 * Formats text by Windows printf rules and implements CString operations on one std::string
 * member, m_str. A format passes through TranslateFormat, which rewrites it for the host's
 * vsnprintf, then FormatWindowsV, whose result feeds _vsnprintf, Format and AppendFormat. The
 * CString searches return -1 on a miss, and the slicing calls clamp their positions instead of
 * failing. Positions and lengths count bytes, so a multi-byte character can be split. GetBuffer
 * exposes m_str's own storage, and ReleaseBuffer then settles the length.
 */
#include "win/afxstr.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// Windows printf: %I64d/%I64u are 64-bit, %ld/%lu/%lx are 32-bit (long is
// 32 bits there), %S is taken as %s.
std::string TranslateFormat(const char* format) {
  std::string out;
  for (const char* p = format; *p;) {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    out += *p++;
    // An escaped percent is copied as a pair; otherwise its second half would be taken for the
    // start of a new conversion.
    if (*p == '%') {
      out += *p++;
      continue;
    }
    while (*p && std::strchr("-+ #0123456789.*", *p)) out += *p++;
    // Flags, width and precision are already copied here, so "%-8I64d" comes out as "%-8lld".
    if (std::strncmp(p, "I64", 3) == 0) {
      out += "ll";
      p += 3;
      if (*p == 'l') ++p;
    } else if (*p == 'l' && p[1] != 'l' && p[1] && std::strchr("diuxXo", p[1])) {
      // Drops the l because callers pass 32-bit values while long may be 64 bits on the host:
      // "%5lu" becomes "%5u". "%lld" and "%lf" do not match the test and stay as they are.
      ++p;
    }
    if (*p == 'S') {
      out += 's';
      ++p;
    }
  }
  return out;
}

}  // namespace

std::string FormatWindowsV(const char* format, va_list args) {
  if (!format) return {};
  std::string fmt = TranslateFormat(format);
  va_list copy;
  // Printing uses up a va_list, so the measuring pass gets the copy and the real pass gets args.
  va_copy(copy, args);
  int needed = std::vsnprintf(nullptr, 0, fmt.c_str(), copy);
  va_end(copy);
  // Covers both an empty result and a negative error return.
  if (needed <= 0) return {};
  std::string out(static_cast<size_t>(needed), '\0');
  // The extra byte lets vsnprintf put its terminator on the one the string already has after its
  // last character.
  std::vsnprintf(out.data(), out.size() + 1, fmt.c_str(), args);
  return out;
}

std::string FormatWindows(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = FormatWindowsV(format, args);
  va_end(args);
  return out;
}

// Multiplies in 64 bits and rounds halves away from zero. Working on magnitudes keeps the rounding
// symmetric: 5 * 1 / 2 gives (5 + 1) / 2 = 3, and -5 * 1 / 2 gives -3. A zero divisor yields -1.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  long long product = static_cast<long long>(a) * b;
  long long half = (c < 0 ? -static_cast<long long>(c) : c) / 2;
  bool negative = (product < 0) != (c < 0);
  long long magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -static_cast<long long>(c) : c);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

// Follows the Windows contract, not the C99 one. With count 4, "abc" is stored with a terminator
// and returns 3, "abcd" fills the buffer without a terminator and returns 4, and "abcde" stores
// "abcd" and returns -1.
int _vsnprintf(char* buffer, std::size_t count, const char* format, va_list args) {
  std::string text = FormatWindowsV(format, args);
  if (!buffer) return -1;
  if (text.size() > count) {
    std::memcpy(buffer, text.data(), count);
    return -1;
  }
  std::memcpy(buffer, text.data(), text.size());
  if (text.size() < count) buffer[text.size()] = '\0';
  return static_cast<int>(text.size());
}

int _snprintf(char* buffer, std::size_t count, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = _vsnprintf(buffer, count, format, args);
  va_end(args);
  return n;
}

// Only grows the string. The added bytes are zero and count as part of m_str until ReleaseBuffer
// trims them; the pointer holds until m_str next changes size.
char* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) m_str.resize(static_cast<size_t>(minLength));
  return m_str.data();
}

char* CString::GetBufferSetLength(int length) {
  m_str.resize(static_cast<size_t>(std::max(length, 0)));
  return m_str.data();
}

// A negative length means "up to the first zero byte": after GetBuffer(10) and writing "abc",
// three characters remain. A length beyond the current size is ignored.
void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) {
    m_str.resize(std::strlen(m_str.c_str()));
  } else if (static_cast<size_t>(newLength) <= m_str.size()) {
    m_str.resize(static_cast<size_t>(newLength));
  }
}

void CString::FormatV(const char* format, va_list args) { m_str = FormatWindowsV(format, args); }

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The new text is complete before m_str is replaced, so an argument may point into this same
  // string.
  m_str = FormatWindowsV(format, args);
  va_end(args);
}

void CString::AppendFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  m_str += FormatWindowsV(format, args);
  va_end(args);
}

CString CString::Left(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(m_str.substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(m_str.substr(m_str.size() - static_cast<size_t>(count)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  first = std::clamp(first, 0, GetLength());
  // Needs first to be clamped already. Mid(3, 10) on "abcde" cuts count to 2 and returns "de".
  count = std::clamp(count, 0, GetLength() - first);
  return CString(m_str.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

int CString::Find(char ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  size_t pos = m_str.find(ch, static_cast<size_t>(start));
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char* sub, int start) const {
  // Unlike the single-character search, start may equal the length, where an empty sub is still
  // found.
  if (!sub || start < 0 || start > GetLength()) return -1;
  size_t pos = m_str.find(sub, static_cast<size_t>(start));
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const {
  size_t pos = m_str.rfind(ch);
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const char* chars) const {
  size_t pos = m_str.find_first_of(chars ? chars : "");
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Replace(char from, char to) {
  int n = 0;
  for (char& c : m_str)
    if (c == from) {
      c = to;
      ++n;
    }
  return n;
}

int CString::Replace(const char* from, const char* to) {
  // An empty search string would match at every position, so it is turned away first.
  if (!from || !*from) return 0;
  std::string replacement = to ? to : "";
  size_t fromLen = std::strlen(from);
  int n = 0;
  // The search resumes after the inserted text, so replacing "a" with "aa" in "aba" ends at
  // "aabaa" with a count of 2.
  for (size_t pos = m_str.find(from); pos != std::string::npos; pos = m_str.find(from, pos + replacement.size())) {
    m_str.replace(pos, fromLen, replacement);
    ++n;
  }
  return n;
}

int CString::Remove(char ch) {
  size_t before = m_str.size();
  m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
  return static_cast<int>(before - m_str.size());
}

int CString::Insert(int index, const char* s) {
  index = std::clamp(index, 0, GetLength());
  m_str.insert(static_cast<size_t>(index), s ? s : "");
  return GetLength();
}

int CString::Insert(int index, char ch) {
  char s[2] = {ch, 0};
  return Insert(index, s);
}

int CString::Delete(int index, int count) {
  if (index >= 0 && index < GetLength() && count > 0)
    m_str.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  return GetLength();
}

CString& CString::MakeUpper() {
  // The cast matters: toupper is undefined for negative values, which bytes above 0x7F have where
  // char is signed.
  for (char& c : m_str) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::MakeLower() {
  for (char& c : m_str) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(m_str.begin(), m_str.end());
  return *this;
}

CString& CString::Trim() { return TrimLeft().TrimRight(); }
CString& CString::TrimLeft() { return TrimLeft(" \t\r\n\v\f"); }
CString& CString::TrimRight() { return TrimRight(" \t\r\n\v\f"); }
CString& CString::Trim(char ch) { return TrimLeft(ch).TrimRight(ch); }

CString& CString::TrimLeft(char ch) {
  char s[2] = {ch, 0};
  return TrimLeft(s);
}

CString& CString::TrimRight(char ch) {
  char s[2] = {ch, 0};
  return TrimRight(s);
}

CString& CString::TrimLeft(const char* chars) {
  size_t pos = m_str.find_first_not_of(chars);
  // If nothing but trimmed characters is found, the whole string goes.
  m_str.erase(0, pos == std::string::npos ? m_str.size() : pos);
  return *this;
}

CString& CString::TrimRight(const char* chars) {
  size_t pos = m_str.find_last_not_of(chars);
  m_str.erase(pos == std::string::npos ? 0 : pos + 1);
  return *this;
}

CString CString::SpanIncluding(const char* chars) const {
  size_t pos = m_str.find_first_not_of(chars);
  return Left(pos == std::string::npos ? GetLength() : static_cast<int>(pos));
}

CString CString::SpanExcluding(const char* chars) const {
  size_t pos = m_str.find_first_of(chars);
  return Left(pos == std::string::npos ? GetLength() : static_cast<int>(pos));
}

// Skips runs of delimiters, so no empty token comes from the middle. On "a,,b" the calls return
// "a" with start 2, "b" with start 5, then an empty string with start -1. The last token still
// leaves start non-negative, so callers test start after the call that follows it.
CString CString::Tokenize(const char* delimiters, int& start) const {
  if (start < 0 || start >= GetLength()) {
    start = -1;
    return {};
  }
  size_t begin = m_str.find_first_not_of(delimiters, static_cast<size_t>(start));
  if (begin == std::string::npos) {
    start = -1;
    return {};
  }
  size_t end = m_str.find_first_of(delimiters, begin);
  if (end == std::string::npos) end = m_str.size();
  start = static_cast<int>(end) + 1;
  return CString(m_str.substr(begin, end - begin));
}

int CString::Compare(const char* s) const {
  int r = std::strcmp(m_str.c_str(), s ? s : "");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* s) const {
  int r = ::strcasecmp(m_str.c_str(), s ? s : "");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}
