#pragma once
#include <string>

// Code pages by their Windows numbers; 0 is the ANSI code page, which is GBK here.
constexpr int kCpAnsi = 0;
constexpr int kCpGbk = 936;
constexpr int kCpUtf16Le = 1200;
constexpr int kCpUtf16Be = 1201;
constexpr int kCpUtf7 = 65000;
constexpr int kCpUtf8 = 65001;

// Converts text up to its first NUL (for the UTF-16 code pages: up to the first zero code unit)
// from one code page to another. Anything that cannot be converted gives an empty result.
std::string ConvertCodePage(const std::string& text, int from, int to);

// GBK double-byte rules (what _ismbblead and _ismbclegal answer for code page 936).
bool IsLeadByte(unsigned char c);
bool IsDoubleByteChar(unsigned char lead, unsigned char trail);

// Convenience: GBK <-> UTF-8, the pair every boundary of the core uses.
inline std::string GbkToUtf8(const std::string& s) { return ConvertCodePage(s, kCpAnsi, kCpUtf8); }
inline std::string Utf8ToGbk(const std::string& s) { return ConvertCodePage(s, kCpUtf8, kCpAnsi); }
