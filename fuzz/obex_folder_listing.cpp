// Folder listings (read with the XML parser) and key:value texts fetched from the phone.
#include <cstddef>
#include <cstdint>
#include <string>

#include "link/FolderListing.h"
#include "link/PhoneLink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ParseFolderListing(text);
    std::string value;
    CPhoneLink::FindKeyValue(text, "SN", value);
    CPhoneLink::FindKeyValue(text, "", value);
    return 0;
}
