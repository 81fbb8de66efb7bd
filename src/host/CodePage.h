#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Code pages by their Windows numbers; 0 is the ANSI code page, which is GB18030 here: it holds every
// Unicode character and has GBK's bytes for every character GBK holds, so older files read the same.
constexpr int kCpAnsi = 0;
constexpr int kCpGbk = 936;
constexpr int kCpUtf16Le = 1200;
constexpr int kCpUtf16Be = 1201;
constexpr int kCpUtf7 = 65000;
constexpr int kCpUtf8 = 65001;

// Converts text up to its first NUL (for the UTF-16 code pages: up to the first zero code unit)
// from one code page to another. Anything that cannot be converted gives an empty result.
std::string ConvertCodePage(const std::string& text, int from, int to);

// Converts from a charset named as a text gives it ("ISO-8859-1", "BIG5", "UTF-8"; iconv's names)
// to one of the code pages above; empty for an unknown name or text that does not convert.
std::string ConvertCharset(const std::string& text, std::string_view charset, int to);

// GBK double-byte rules (what _ismbblead and _ismbclegal answer for code page 936).
bool IsLeadByte(unsigned char c);
bool IsDoubleByteChar(unsigned char lead, unsigned char trail);

// Bytes of the ANSI character that starts at pos: 4 for a GB18030 four-byte sequence (lead, 0x30-0x39,
// 0x81-0xFE, 0x30-0x39), 2 for a double-byte character, else 1 (also for a damaged or cut sequence);
// 0 at or after the end. Text is cut and walked by this, never inside a character.
size_t AnsiCharLength(std::string_view text, size_t pos);

// Convenience: GBK <-> UTF-8, the pair every boundary of the core uses.
inline std::string GbkToUtf8(const std::string& s) { return ConvertCodePage(s, kCpAnsi, kCpUtf8); }
inline std::string Utf8ToGbk(const std::string& s) { return ConvertCodePage(s, kCpUtf8, kCpAnsi); }
