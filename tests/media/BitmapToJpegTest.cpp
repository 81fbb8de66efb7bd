// Bitmaps of every depth the phone upload takes, converted to JPEG, decoded again by djpeg
// (libjpeg-turbo-progs) and compared with the source; damaged bitmaps are refused.
#include <cmath>
#include <cstdio>

#include "MediaFixture.h"
#include "media/BitmapReader.h"
#include "media/BitmapToJpeg.h"

namespace {
// Decodes a JPEG with djpeg into RGB rows; false when djpeg fails.
bool DecodeWithDjpeg(const std::string& jpeg, int& width, int& height, std::vector<uint8_t>& rgb)
{
    // djpeg writes the PNM image to standard output; the path is single-quoted for the shell.
    FILE* pipe = popen(("djpeg -pnm '" + jpeg + "'").c_str(), "r");
    if (!pipe) return false;
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    // pclose returns djpeg's exit status, so a non-zero value means decoding failed.
    if (pclose(pipe) != 0) return false;
    // "P6\n<width> <height>\n255\n" then the pixels
    int maxValue = 0, used = 0;
    // %n records how many characters were consumed through the maximum value; for "P6\n37
    // 29\n255\n" that is 12.
    if (std::sscanf(out.c_str(), "P6 %d %d %d%n", &width, &height, &maxValue, &used) != 3 || maxValue != 255) return false;
    // Skips the single whitespace character after the maximum value; in the example above the
    // pixels begin at offset 13.
    const size_t start = static_cast<size_t>(used) + 1;
    // The rest must be exactly three bytes per pixel, for instance 37 * 29 * 3 = 3219.
    if (out.size() - start != static_cast<size_t>(width) * height * 3) return false;
    rgb.assign(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
    return true;
}

// Peak signal-to-noise ratio over all bytes; b must be at least as long as a. Identical data gives
// 99 instead of infinity, and an MSE of 65.025 gives 10 * log10(65025 / 65.025) = 30 dB, the
// threshold used below.
double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    const double mse = sum / double(a.size());
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

std::vector<uint32_t> GreyRamp(int count)
{
    std::vector<uint32_t> palette;
    for (int i = 0; i < count; ++i) {
        // count must be at least 2; with 16 entries the steps are 17 apart, ending at 15 * 255 /
        // 15 = 255.
        const uint32_t v = static_cast<uint32_t>(i * 255 / (count - 1));
        // Packed as 0xRRGGBB, the same layout the expected colours are unpacked from below.
        palette.push_back(v << 16 | v << 8 | v);
    }
    return palette;
}

struct DepthCase {
    const char* name;
    BitmapSpec spec;
};

// Each spec lists bits, width, height, the top-down flag, the palette and the pixel function.
// Widths such as 37 at 3 bytes per pixel give 111-byte rows, which are not a multiple of four, so
// BMP row padding is exercised.
std::vector<DepthCase> DepthCases()
{
    const auto gradient = [](int x, int y) {
        return static_cast<uint32_t>((x * 6) & 0xFF) << 16 | static_cast<uint32_t>((y * 8) & 0xFF) << 8 | 0x60;
    };
    std::vector<uint32_t> warm;
    // 256 warm entries whose red rises from 0 to 255, with green at half of it.
    for (int i = 0; i < 256; ++i) warm.push_back(static_cast<uint32_t>(i) << 16 | static_cast<uint32_t>(i / 2) << 8 | 0x30);
    return {
        {"24-bit bottom-up", {24, 37, 29, false, {}, gradient}},
        {"24-bit top-down", {24, 37, 29, true, {}, gradient}},
        {"8-bit palette", {8, 41, 23, false, warm, [](int x, int y) { return static_cast<uint32_t>((x * 4 + y * 2) & 0xFF); }}},
        {"8-bit palette top-down", {8, 41, 23, true, warm, [](int x, int) { return static_cast<uint32_t>(x * 6); }}},
        {"4-bit palette", {4, 33, 24, false, GreyRamp(16), [](int x, int y) { return static_cast<uint32_t>((x / 8 + y / 8) & 15); }}},
        {"1-bit palette", {1, 35, 24, false, {0x000000, 0xFFFFFF}, [](int x, int y) { return static_cast<uint32_t>((x / 8 + y / 8) & 1); }}},
        {"1-bit palette top-down", {1, 35, 24, true, {0x102040, 0xF0E0C0}, [](int x, int) { return static_cast<uint32_t>(x >= 16); }}},
    };
}
} // namespace

TEST_F(MediaTest, BitmapsOfEveryDepthConvertFaithfully)
{
    for (const DepthCase& c : DepthCases()) {
        SCOPED_TRACE(c.name);
        const std::string bmp = t.host.tempFolder + "/in.bmp", jpeg = t.host.tempFolder + "/out.jpg";
        WriteBytes(bmp, MakeBitmap(c.spec));

        // The reader sees the pixels as drawn, top row first.
        RgbPicture picture;
        const std::string bytes = ReadBytes(bmp);
        ASSERT_TRUE(ReadBitmap(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), picture));
        std::vector<uint8_t> expected;
        for (int y = 0; y < c.spec.height; ++y)
            for (int x = 0; x < c.spec.width; ++x) {
                const uint32_t v = c.spec.pixel(x, y);
                // Indexed depths store a palette index, so the expected colour is looked up;
                // 24-bit values are already colours.
                const uint32_t colour = c.spec.bits == 24 ? v : c.spec.palette[v];
                expected.push_back(static_cast<uint8_t>(colour >> 16));
                expected.push_back(static_cast<uint8_t>(colour >> 8));
                expected.push_back(static_cast<uint8_t>(colour));
            }
        EXPECT_EQ(picture.pixels, expected);

        ASSERT_TRUE(ConvertBitmapToJpeg(bmp, jpeg));
        const std::string jpegBytes = ReadBytes(jpeg);
        ASSERT_GE(jpegBytes.size(), 4u);
        // A JPEG stream starts with the start-of-image marker FF D8.
        EXPECT_EQ(jpegBytes.substr(0, 2), "\xFF\xD8");
        int width = 0, height = 0;
        std::vector<uint8_t> decoded;
        ASSERT_TRUE(DecodeWithDjpeg(jpeg, width, height, decoded));
        EXPECT_EQ(width, c.spec.width);
        EXPECT_EQ(height, c.spec.height);
        // Only a minimum quality of 30 dB is required, since JPEG is lossy.
        EXPECT_GE(Psnr(decoded, expected), 30.0);
    }
}

TEST_F(MediaTest, DamagedBitmapsAreRefused)
{
    // An 8 by 4 bottom-up 24-bit bitmap; every damaged case below is built from it or from
    // MakeBitmap.
    const std::string good = MakeBitmap({24, 8, 4, false, {}, [](int x, int) { return static_cast<uint32_t>(x * 30); }});
    // Copies the good bitmap and overwrites bytes starting at offset at, so each case differs from
    // it in one field.
    auto patched = [&](size_t at, std::string bytes) {
        std::string b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not BM", patched(0, "MB")},
        {"header cut short", good.substr(0, 30)},
        {"pixels cut short", good.substr(0, good.size() - 1)},
        {"compressed", patched(30, std::string("\x01\x00\x00\x00", 4))},
        {"16 bits", patched(28, std::string("\x10\x00", 2))},
        {"32 bits", patched(28, std::string("\x20\x00", 2))},
        {"zero width", patched(18, std::string("\x00\x00\x00\x00", 4))},
        {"zero height", patched(22, std::string("\x00\x00\x00\x00", 4))},
        {"huge height", patched(22, std::string("\xFF\xFF\xFF\x7F", 4))},
        {"offset inside the headers", patched(10, std::string("\x20\x00\x00\x00", 4))},
        {"offset beyond the end", patched(10, std::string("\xFF\xFF\x00\x00", 4))},
        {"information header too small", patched(14, std::string("\x0C\x00\x00\x00", 4))},
        {"palette of more than 256", MakeBitmap({8, 2, 2, false, std::vector<uint32_t>(257, 0), [](int, int) { return 0u; }})},
        {"palette cut short", MakeBitmap({8, 2, 2, false, GreyRamp(256), [](int, int) { return 0u; }}).substr(0, 54 + 100)},
    };
    for (const auto& c : cases) {
        RgbPicture picture;
        EXPECT_FALSE(ReadBitmap(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), picture)) << c.name;
        const std::string bmp = t.host.tempFolder + "/bad.bmp";
        WriteBytes(bmp, c.bytes);
        EXPECT_FALSE(ConvertBitmapToJpeg(bmp, t.host.tempFolder + "/bad.jpg")) << c.name;
    }
    RgbPicture picture;
    // The unpatched bitmap is accepted, so every refusal above comes from its patch.
    EXPECT_TRUE(ReadBitmap(reinterpret_cast<const uint8_t*>(good.data()), good.size(), picture));
}
