#pragma once
// One entry of a phone folder listing, in the order the phone lists them.
#include <cstdint>
#include <string>

struct CPhoneFileEntry {
    std::string name;   // GBK, converted from the listing's UTF-8
    int folder = 0;     // 1 for a folder
    int32_t size = 0;   // bytes as listed; 0 for folders and when absent
};
