#pragma once
// The icon the suite's manifest names for the reader ("icon.png"): a phone may refuse a suite
// whose named icon is not in the archive.
#include <cstddef>
#include <cstdint>

constexpr const char* kReaderIconName = "icon.png";
extern const uint8_t kReaderIcon[];
extern const size_t kReaderIconSize;
