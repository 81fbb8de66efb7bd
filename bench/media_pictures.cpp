// The picture page's core work: converting a 128 × 128 bitmap (a screen capture) to JPEG before an
// upload, against libjpeg's own compression of the same pixels; and listing a page of 16 pictures
// from a folder of 500 (the folder search and the aP calls).
//
//   bench_media_pictures
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "../tests/support/TestHost.cpp"
#include "media/BitmapToJpeg.h"
#include "media/CaptureGeometry.h"
#include "link/PhoneSession.h"
#include "media/LogoPage.h"
#include "shell/JpegWriter.h"

namespace {
std::vector<uint8_t> Pixels()
{
    std::vector<uint8_t> rgb(kCaptureSide * kCaptureSide * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>((i * 7) ^ (i / 384));
    return rgb;
}

void BM_BitmapToJpeg128(benchmark::State& state)
{
    ScopedTestHost t;
    const std::string bmp = t.host.tempFolder + "/capture.bmp", jpeg = t.host.tempFolder + "/capture.jpg";
    WriteCaptureBitmap(bmp, Pixels());
    for (auto _ : state) benchmark::DoNotOptimize(ConvertBitmapToJpeg(bmp, jpeg));
}
BENCHMARK(BM_BitmapToJpeg128)->Unit(benchmark::kMicrosecond);

// The floor: libjpeg alone on pixels already in memory.
void BM_JpegWriterOnly128(benchmark::State& state)
{
    ScopedTestHost t;
    const std::vector<uint8_t> rgb = Pixels();
    const std::string jpeg = t.host.tempFolder + "/only.jpg";
    for (auto _ : state) benchmark::DoNotOptimize(WriteJpegFile(jpeg, rgb.data(), kCaptureSide, kCaptureSide, 1, 100));
}
BENCHMARK(BM_JpegWriterOnly128)->Unit(benchmark::kMicrosecond);

void BM_PageOf16From500(benchmark::State& state)
{
    ScopedTestHost t;
    t.host.clientWidth = 620; // 4 columns
    t.host.clientHeight = 600; // 4 rows
    const std::string folder = *t.host.documentsFolder + "/Calyxa for T610/Pictures/";
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 500; ++i) std::ofstream(folder + "p" + std::to_string(i) + (i % 3 ? ".jpg" : ".gif")) << "x";
    CPhoneSession session;
    CLogoPage page(session);
    page.m_page = 10;
    for (auto _ : state) {
        t.host.scriptCalls.clear();
        Variant v;
        page.GetValue(0, 0, v);
    }
    if (t.host.scriptCalls.size() != 16) state.SkipWithError("not 16 pictures");
}
BENCHMARK(BM_PageOf16From500)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
