/*
 * Reads the whole file, decodes it with ReadBitmap and passes the RGB pixels and size to
 * WriteJpegFile; the first failing step makes the result false.
 */
#include "media/BitmapToJpeg.h"

#include "media/BitmapReader.h"
#include "host/FileSystemPath.h"
#include "shell/JpegWriter.h"

bool ConvertBitmapToJpeg(const std::string& bitmapPath, const std::string& jpegPath)
{
    std::string bytes;
    if (!ReadWholeFile(bitmapPath, bytes)) return false;
    RgbPicture picture;
    if (!ReadBitmap(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), picture)) return false;
    return WriteJpegFile(jpegPath, picture.pixels.data(), picture.width, picture.height, 1, 100);
}
