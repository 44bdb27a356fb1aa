// GBK <-> UTF-8 at the program's boundary: records from the table and files
// that carry text carry GBK bytes; strings inside the program are UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "win/windef.h"

namespace textcodec {

// Invalid or cut sequences become '?'; never throws.
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

// A fixed GBK field that need not end in a zero: the text up to the first
// zero or the field's end, converted.
std::string GbkFieldToUtf8(const void* field, std::size_t size);

// Writes utf8 as GBK into a fixed field of `size` bytes, cut on a character
// boundary so that a zero always fits; the rest is zero-filled.
void Utf8ToGbkField(std::string_view utf8, void* field, std::size_t size);

// Length in bytes of the longest prefix of `gbk` no longer than maxBytes that
// ends on a character boundary.
std::size_t GbkCutLength(std::string_view gbk, std::size_t maxBytes);

std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);

}  // namespace textcodec

constexpr UINT CP_ACP = 0;  // the program's code page: GBK
constexpr UINT CP_UTF8 = 65001;
// CP_ACP input is GBK, CP_UTF8 is UTF-8; the output is UTF-32 wchar_t.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcLength, wchar_t* dst, int dstLength);
int WideCharToMultiByte(UINT codePage, DWORD flags, const wchar_t* src, int srcLength, char* dst, int dstLength,
                        const char* defaultChar, BOOL* usedDefault);
