/*
 * Computes the capture square around the cursor and its scale steps, names a capture after the
 * local time, and builds and writes the fixed 128 × 128, 24-bit bitmap of a capture.
 * CaptureBitmapBytes assembles the whole file in memory, and WriteCaptureBitmap stores it with a
 * single write.
 */
#include "media/CaptureGeometry.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "host/CodePage.h"
#include "host/FileSystemPath.h"

CaptureRect CaptureFrame(int x, int y, float scale)
{
    // h is negative or zero. At scale 1.5 it is −192 / 2 = −96, so the frame runs from (x − 96, y
    // − 96) to (x + 96, y + 96).
    const int h = static_cast<int>(scale * -128.0f) / 2;
    return {x + h, y + h, x - h, y - h};
}

int CaptureSourceSide(float scale) { return static_cast<int>(scale * 128.0f); }

// At scale 1.5 the preview sits 32 pixels inside the 192-pixel frame, (0.5 × 128) / 2, which
// centres it; at 1.0 the offset is 0.
int PreviewOffset(float scale) { return static_cast<int>((scale - 1.0f) * 128.0f) / 2; }

float EnlargeScale(float scale) { return std::min(10.0f, scale + 0.5f); }
float ShrinkScale(float scale) { return std::max(1.0f, scale - 0.5f); }

std::string CaptureFileName(const SystemTime& local)
{
    char name[32];
    // Each field is reduced modulo 100 so that %02u gives exactly two digits, and the name stays
    // 16 characters, within the buffer.
    std::snprintf(name, sizeof name, "%02u%02u%02u%02u%02u%02u.bmp", local.wYear % 100u, local.wMonth % 100u,
                  local.wDay % 100u, local.wHour % 100u, local.wMinute % 100u, local.wSecond % 100u);
    return name;
}

namespace {
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
} // namespace

std::vector<uint8_t> CaptureBitmapBytes(const std::vector<uint8_t>& rgb)
{
    std::vector<uint8_t> out;
    out.reserve(kCaptureFileSize);
    // File header: "BM", size, two reserved words, offset of the pixels.
    out.push_back('B');
    out.push_back('M');
    PutLe(out, kCaptureFileSize, 4);
    PutLe(out, 0, 4);
    PutLe(out, 54, 4);
    // Information header: size, width, height, planes, bits, compression, image size, resolutions,
    // colours used, important colours.
    for (uint32_t v : {40u, 128u, 128u}) PutLe(out, v, 4);
    PutLe(out, 1, 2);
    PutLe(out, 24, 2);
    for (int i = 0; i < 6; ++i) PutLe(out, 0, 4);
    // 384 bytes a row is already a multiple of four, so rows need no padding and the file comes to
    // exactly kCaptureFileSize.
    const size_t stride = kCaptureSide * 3;
    for (int y = kCaptureSide - 1; y >= 0; --y) {
        for (int x = 0; x < kCaptureSide; ++x) {
            const size_t at = static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
            // Pixels beyond the end of a short rgb buffer are written black, so the file always
            // has its full size.
            const bool have = at + 2 < rgb.size();
            out.push_back(have ? rgb[at + 2] : 0);
            out.push_back(have ? rgb[at + 1] : 0);
            out.push_back(have ? rgb[at] : 0);
        }
    }
    return out;
}

bool WriteCaptureBitmap(const std::string& path, const std::vector<uint8_t>& rgb)
{
    const std::vector<uint8_t> bytes = CaptureBitmapBytes(rgb);
    std::ofstream out(FileSystemPath(path), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
