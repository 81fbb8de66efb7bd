// Building the e-book archive of a 3 MB Chinese text against zlib's raw deflate of the same bytes
// at the same level, measured side by side in one run. The goal: the archive costs at most 1.2
// times the bare deflate (the rest is the index, the CRCs, the headers and the reader classes).
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "ebook/BookArchive.h"
#include "ebook/BookText.h"

namespace {
using Clock = std::chrono::steady_clock;

// About 3 MB of GBK text: sentences of common characters, punctuation, some Latin, CR LF lines.
std::string ChineseText(size_t bytes)
{
    static const char* const kWords[] = {"春天", "来了", "小草", "从地下", "探出头来", "，", "。", "我们", "走在",
                                         "山间的", "小路上", "天地玄黄", "宇宙洪荒", "日月盈昃", "辰宿列张",
                                         "故事", "城市", "WiFi ", "2024 ", "the river "};
    std::mt19937 random(42);
    std::string text;
    while (text.size() < bytes) {
        text += kWords[random() % std::size(kWords)];
        if (random() % 40 == 0) text += "\r\n";
    }
    return text;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
} // namespace

int main()
{
    const std::string text = ChineseText(3 * 1024 * 1024);
    std::vector<uint16_t> units;
    if (!BookTextToUtf16(text.data(), text.size(), units)) return 1;
    std::vector<uint8_t> bytes(units.size() * 2);
    for (size_t i = 0; i < units.size(); ++i) {
        bytes[2 * i] = static_cast<uint8_t>(units[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
    }
    std::vector<uint8_t> out(bytes.size() * 2 + 1024);
    SystemTime now;
    now.wYear = 2024;
    now.wMonth = 3;
    now.wDay = 9;

    double best_zlib = 1e9, best_chunks = 1e9, best_archive = 1e9;
    size_t zlib_size = 0, chunks_size = 0, archive_size = 0;
    for (int round = 0; round < 5; ++round) {
        // zlib alone: the same code units in one raw deflate stream at the default level
        auto t0 = Clock::now();
        z_stream s{};
        deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        s.next_in = bytes.data();
        s.avail_in = static_cast<uInt>(bytes.size());
        s.next_out = out.data();
        s.avail_out = static_cast<uInt>(out.size());
        deflate(&s, Z_FINISH);
        zlib_size = s.total_out;
        deflateEnd(&s);
        best_zlib = std::min(best_zlib, Seconds(Clock::now() - t0));

        // zlib alone on the same 16,384-byte chunks the archive holds, each its own stream
        t0 = Clock::now();
        chunks_size = 0;
        for (size_t at = 0; at < bytes.size(); at += 2 * kChunkUnits) {
            z_stream c{};
            deflateInit2(&c, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
            c.next_in = bytes.data() + at;
            c.avail_in = static_cast<uInt>(std::min(bytes.size() - at, 2 * kChunkUnits));
            c.next_out = out.data();
            c.avail_out = static_cast<uInt>(out.size());
            deflate(&c, Z_FINISH);
            chunks_size += c.total_out;
            deflateEnd(&c);
        }
        best_chunks = std::min(best_chunks, Seconds(Clock::now() - t0));

        // the whole archive, as the book page builds it
        t0 = Clock::now();
        CBookArchive archive("bench", now);
        if (archive.Build(units) != ArchiveResult::Built) return 1;
        archive_size = archive.Size();
        best_archive = std::min(best_archive, Seconds(Clock::now() - t0));
    }
    std::printf("text: %zu bytes GBK, %zu code units\n", text.size(), units.size());
    std::printf("zlib raw deflate: %.1f ms, %zu bytes\n", best_zlib * 1000, zlib_size);
    std::printf("zlib per chunk:   %.1f ms, %zu bytes\n", best_chunks * 1000, chunks_size);
    std::printf("archive:          %.1f ms, %zu bytes\n", best_archive * 1000, archive_size);
    std::printf("ratio archive/zlib per chunk: %.3f\n", best_archive / best_chunks);
    const double ratio = best_archive / best_zlib;
    std::printf("ratio archive/zlib: %.3f (goal <= 1.2) %s\n", ratio, ratio <= 1.2 ? "met" : "NOT MET");
    return 0;
}
