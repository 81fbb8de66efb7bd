// Bitmap files from local folders and web pages, as the picture upload reads them before the JPEG
// conversion: every byte must be checked before it is read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "media/BitmapReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input's size, so that the sanitizer sees any read past its end.
    const std::vector<uint8_t> bytes(data, data + size);
    RgbPicture picture;
    if (ReadBitmap(bytes.data(), bytes.size(), picture) &&
        picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3)
        __builtin_trap();
    return 0;
}
