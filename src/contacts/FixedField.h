#pragma once
// Zero-padded text fields of fixed width inside stored records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The field's bytes up to its first zero (all of them when it is full).
std::string ReadFixedField(const uint8_t* record, size_t offset, size_t width);

// Copies text (up to its first zero) into a field that is already zero. Text longer than the
// field is cut before the GBK character that would not fit whole, so no half character is kept.
void WriteFixedField(uint8_t* record, size_t offset, size_t width, std::string_view text);
