/*
 * Writes solid-colour pictures with WriteJpegFile and decodes them again with libjpeg to check
 * size, component count and colour, with a small tolerance for lossy compression. Per these tests
 * the fifth argument picks colour (1, three components) or grey (0, one component), and the last
 * is the quality. Files go into the scoped host's temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "TestHost.h"
#include "shell/JpegWriter.h"

namespace {
struct Decoded {
    int width = 0, height = 0, components = 0;
    std::vector<uint8_t> pixels;
};

// Reads a JPEG file back with libjpeg (a broken file ends the test program, which is a failure).
Decoded Decode(const std::string& path)
{
    // If the file cannot be opened, the empty result of 0 by 0 with no components makes the size
    // checks fail.
    Decoded out;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return out;
    jpeg_decompress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.components = info.output_components;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * out.components);
    while (info.output_scanline < info.output_height) {
        // Rows are stored one after another with components interleaved; row 2 of a 37-wide RGB
        // picture starts at byte 2*37*3 = 222.
        JSAMPROW row = out.pixels.data() + info.output_scanline * static_cast<size_t>(out.width) * out.components;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return out;
}

// Builds width*height RGB triples of one colour, row after row.
std::vector<uint8_t> Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {r, g, b});
    return pixels;
}

class JpegWriterTest : public ::testing::Test {
protected:
    ScopedTestHost scoped;
    std::string folder = scoped.host.tempFolder;
};

TEST_F(JpegWriterTest, ColourPictureReadsBackWithItsSizeAndColour)
{
    const auto pixels = Solid(37, 21, 200, 40, 90);
    const std::string path = folder + "/colour.jpg";
    ASSERT_TRUE(WriteJpegFile(path, pixels.data(), 37, 21, 1, 100));
    const Decoded jpeg = Decode(path);
    EXPECT_EQ(jpeg.width, 37);
    EXPECT_EQ(jpeg.height, 21);
    ASSERT_EQ(jpeg.components, 3);
    // Row 10, column 18 of the 37-wide picture: (10*37+18)*3 = 1164, the red byte of that pixel.
    const size_t middle = (10 * 37 + 18) * 3;
    EXPECT_NEAR(jpeg.pixels[middle], 200, 4);
    EXPECT_NEAR(jpeg.pixels[middle + 1], 40, 4);
    EXPECT_NEAR(jpeg.pixels[middle + 2], 90, 4);
}

TEST_F(JpegWriterTest, GreyPictureHasOneComponentOfTheWeightedSum)
{
    const auto pixels = Solid(16, 9, 200, 40, 90);
    const std::string path = folder + "/grey.jpg";
    ASSERT_TRUE(WriteJpegFile(path, pixels.data(), 16, 9, 0, 90));
    const Decoded jpeg = Decode(path);
    EXPECT_EQ(jpeg.width, 16);
    EXPECT_EQ(jpeg.height, 9);
    ASSERT_EQ(jpeg.components, 1);
    // Index 4*16+8 = 72 is row 4, column 8; the expected grey is 59.8 + 23.48 + 10.26 = 93.54,
    // within 3.
    EXPECT_NEAR(jpeg.pixels[4 * 16 + 8], 0.299 * 200 + 0.587 * 40 + 0.114 * 90, 3);
}

TEST_F(JpegWriterTest, FailuresAnswerFalse)
{
    const auto pixels = Solid(4, 4, 1, 2, 3);
    // A null buffer, a zero width or height and a folder that does not exist must each give false.
    EXPECT_FALSE(WriteJpegFile(folder + "/a.jpg", nullptr, 4, 4, 1, 100));
    EXPECT_FALSE(WriteJpegFile(folder + "/a.jpg", pixels.data(), 0, 4, 1, 100));
    EXPECT_FALSE(WriteJpegFile(folder + "/a.jpg", pixels.data(), 4, 0, 1, 100));
    EXPECT_FALSE(WriteJpegFile(folder + "/no/such/folder/a.jpg", pixels.data(), 4, 4, 1, 100));
    // libjpeg refuses the size; its error comes back here instead of ending the program
    const std::vector<uint8_t> wide(70000 * 3);
    // 70000 is above libjpeg's largest dimension of 65500.
    EXPECT_FALSE(WriteJpegFile(folder + "/wide.jpg", wide.data(), 70000, 1, 1, 100));
}
} // namespace
