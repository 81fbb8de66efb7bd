#pragma once
// A book cut into volumes the phone can install: a T610 takes no suite larger than 64,000 bytes
// (published device data), so a book whose archive would be larger becomes several archives, each
// a MIDlet suite of its own holding whole pages of the book, in order. The limit is the profile
// entry Settings/MaxJarBytes; all volumes together stay within the archive limit of 4,000 KB.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ebook/BookArchive.h"
#include "host/Settings.h"

using Settings::kDefaultMaxJarBytes;
using Settings::kMaxMaxJarBytes;
using Settings::kMinMaxJarBytes;
static_assert(kMaxMaxJarBytes == size_t(kArchivePages) * 4096, "the profile's limit is the archive's");

struct BookVolume {
    std::string bytes;     // the archive
    uint32_t pages = 0;    // its pages
    size_t firstUnit = 0;  // its part of the book's code units
    size_t endUnit = 0;
};

struct BookVolumes {
    ArchiveResult result = ArchiveResult::NoRegion;
    std::vector<BookVolume> volumes;
    uint32_t pages = 0;    // of the whole book
    size_t totalBytes = 0; // of all volumes
};

BookVolumes BuildBookVolumes(const std::string& bookName, const SystemTime& now, const std::vector<uint16_t>& units,
                             size_t maxJarBytes);

// The names the volumes get on the phone: the upload name of a book of one archive, else that name
// with "-01", "-02" ... before ".jar", so that they sort in order.
std::vector<std::string> VolumeUploadNames(const std::string& uploadName, size_t count);
