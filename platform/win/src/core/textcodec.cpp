/*
 * Converts text between GBK, UTF-8 and wchar_t through iconv, with UTF-8 as the middle step for
 * the two Windows-style calls at the end. Convert does the work for the named conversions. The
 * field helpers handle fixed-size GBK buffers, cutting between characters and not inside one.
 */
#include "win/textcodec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>

namespace textcodec {
namespace {

// One conversion; a sequence iconv cannot take is replaced by '?' and skipped
// byte by byte.
std::string Convert(const char* to, const char* from, std::string_view in) {
  iconv_t cd = iconv_open(to, from);
  // With no converter available, the input comes back unchanged.
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::string out;
  out.reserve(in.size() * 3 / 2 + 4);
  char buffer[256];
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  while (srcLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    // E2BIG only means the buffer is full: src has already moved on, so the loop continues. Other
    // errors, including a sequence cut off at the end, skip one byte, which guarantees progress.
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      out += '?';
      ++src;
      --srcLeft;
      // Resets the conversion state so the next byte starts afresh.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) { return Convert("UTF-8", "GBK", gbk); }
std::string Utf8ToGbk(std::string_view utf8) { return Convert("GBK", "UTF-8", utf8); }

std::string GbkFieldToUtf8(const void* field, std::size_t size) {
  const char* p = static_cast<const char*>(field);
  const void* zero = std::memchr(p, 0, size);
  // A field filled to its last byte has no terminator, so its full size counts.
  std::size_t length = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - p) : size;
  return GbkToUtf8(std::string_view(p, GbkCutLength(std::string_view(p, length), length)));
}

std::size_t GbkCutLength(std::string_view gbk, std::size_t maxBytes) {
  std::size_t i = 0;
  std::size_t limit = std::min(maxBytes, gbk.size());
  while (i < limit) {
    unsigned char c = static_cast<unsigned char>(gbk[i]);
    // A lead byte takes its successor with it. With two double-byte characters and a limit of 3,
    // the second would end at 4, so the result is 2.
    std::size_t width = c >= 0x81 && c <= 0xFE ? 2 : 1;
    if (i + width > limit) break;
    i += width;
  }
  return i;
}

void Utf8ToGbkField(std::string_view utf8, void* field, std::size_t size) {
  if (size == 0) return;
  std::string gbk = Utf8ToGbk(utf8);
  // Holds back one byte, so the zero fill below always leaves a terminator.
  std::size_t length = GbkCutLength(gbk, size - 1);
  std::memset(field, 0, size);
  std::memcpy(field, gbk.data(), length);
}

std::wstring Utf8ToWide(std::string_view utf8) {
  std::string raw = Convert("WCHAR_T", "UTF-8", utf8);
  std::wstring out(raw.size() / sizeof(wchar_t), L'\0');
  std::memcpy(out.data(), raw.data(), out.size() * sizeof(wchar_t));
  return out;
}

std::string WideToUtf8(std::wstring_view wide) {
  return Convert("UTF-8", "WCHAR_T",
                 std::string_view(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t)));
}

}  // namespace textcodec

int MultiByteToWideChar(UINT codePage, DWORD, const char* src, int srcLength, wchar_t* dst, int dstLength) {
  if (!src) return 0;
  // A negative length takes in the terminator, which is then converted and counted: "ab" with -1
  // gives 3.
  std::string_view in(src, srcLength < 0 ? std::strlen(src) + 1 : static_cast<size_t>(srcLength));
  std::string utf8 = codePage == CP_UTF8 ? std::string(in) : textcodec::GbkToUtf8(in);
  std::wstring wide = textcodec::Utf8ToWide(utf8);
  // Zero room asks for the needed size; a buffer that is too small gets nothing and returns 0.
  if (dstLength == 0) return static_cast<int>(wide.size());
  if (!dst || static_cast<int>(wide.size()) > dstLength) return 0;
  std::copy(wide.begin(), wide.end(), dst);
  return static_cast<int>(wide.size());
}

int WideCharToMultiByte(UINT codePage, DWORD, const wchar_t* src, int srcLength, char* dst, int dstLength,
                        const char*, BOOL* usedDefault) {
  if (usedDefault) *usedDefault = FALSE;
  if (!src) return 0;
  std::wstring_view in(src, srcLength < 0 ? std::wcslen(src) + 1 : static_cast<size_t>(srcLength));
  std::string utf8 = textcodec::WideToUtf8(in);
  // Code pages other than CP_UTF8 are treated as GBK.
  std::string out = codePage == CP_UTF8 ? utf8 : textcodec::Utf8ToGbk(utf8);
  if (dstLength == 0) return static_cast<int>(out.size());
  if (!dst || static_cast<int>(out.size()) > dstLength) return 0;
  std::memcpy(dst, out.data(), out.size());
  return static_cast<int>(out.size());
}
