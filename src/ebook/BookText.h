#pragma once
// The book text as the phone reads it: UTF-16 code units converted from the program's code page.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The whole file, NULs included; a byte sequence the code page does not know becomes U+FFFD, so one
// damaged byte never costs the book. False only when the converter cannot be had or memory runs out.
bool BookTextToUtf16(const char* bytes, size_t size, std::vector<uint16_t>& units);

// Code units other than CR and LF (the 字数 figure).
uint32_t CountBookChars(const std::vector<uint16_t>& units);

// "1,234,567": decimal with a comma every three digits from the right.
std::string WithThousands(uint32_t value);
