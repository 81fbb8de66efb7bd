#include "ebook/BookVolumes.h"

#include <algorithm>
#include <cstdio>

#include "ebook/PageIndex.h"
#include "host/Host.h"

namespace {
// Room left for the difference the final volume number and count make to the manifest.
constexpr size_t kNameMargin = 64;

class VolumeBuilder {
public:
    VolumeBuilder(const std::string& bookName, const SystemTime& now, const std::vector<uint16_t>& units,
                  const std::vector<size_t>& pageStarts)
        : m_bookName(bookName), m_now(now), m_units(units), m_starts(pageStarts)
    {
    }

    // Builds pages [first, end) as volume number of count; the archive's size, 0 when it failed.
    size_t Build(size_t first, size_t end, unsigned number, unsigned count, BookVolume* out)
    {
        CBookArchive archive(m_bookName, m_now);
        archive.SetVolume(number, count);
        const size_t from = m_starts[first];
        const size_t to = end < m_starts.size() ? m_starts[end] : m_units.size();
        if (archive.Build(m_units.data() + from, to - from) != ArchiveResult::Built) return 0;
        if (out) {
            out->bytes.assign(reinterpret_cast<const char*>(archive.Region().Data()), archive.Size());
            out->pages = archive.PageCount();
            out->firstUnit = from;
            out->endUnit = to;
        }
        return archive.Size();
    }

    // The most pages from `first` on whose archive stays within limit (0 when not even one does),
    // starting from a guess.
    size_t Fit(size_t first, size_t guess, size_t limit)
    {
        const size_t pages = m_starts.size();
        auto fits = [&](size_t n) {
            const size_t size = Build(first, first + n, 999, 999, nullptr);
            return size != 0 && size <= limit;
        };
        size_t good = 0;
        size_t bad = pages - first + 1;
        size_t n = std::clamp<size_t>(guess, 1, pages - first);
        // Grow or shrink by doubling steps around the guess, then halve the gap.
        while (good + 1 < bad) {
            if (fits(n)) {
                good = n;
                if (n == pages - first) break;
                n = std::min(bad - 1, good + std::max<size_t>(1, (good + 1) / 2));
            } else {
                bad = n;
                n = good + (bad - good) / 2;
                if (n == good) break;
            }
        }
        return good;
    }

private:
    const std::string& m_bookName;
    const SystemTime& m_now;
    const std::vector<uint16_t>& m_units;
    const std::vector<size_t>& m_starts;
};
} // namespace

BookVolumes BuildBookVolumes(const std::string& bookName, const SystemTime& now, const std::vector<uint16_t>& units,
                             size_t maxJarBytes)
{
    BookVolumes out;
    // The whole book first: it is one volume when it fits, and its size guides the cut.
    CBookArchive whole(bookName, now);
    out.result = whole.Build(units);
    if (out.result != ArchiveResult::Built) return out;
    out.pages = whole.PageCount();
    if (whole.Size() <= maxJarBytes) {
        BookVolume& v = out.volumes.emplace_back();
        v.bytes.assign(reinterpret_cast<const char*>(whole.Region().Data()), whole.Size());
        v.pages = whole.PageCount();
        v.endUnit = units.size();
        out.totalBytes = whole.Size();
        return out;
    }
    const size_t wholeSize = whole.Size();

    // Volumes hold whole pages: a page starts a line, so each volume's own index cuts its text as
    // the whole book's does.
    const std::vector<uint32_t> index = BuildPageIndex(units.data(), units.size());
    std::vector<size_t> starts{0};
    for (size_t k = 1; k + 1 < index.size(); ++k) starts.push_back(index[k]);
    while (starts.size() > out.pages) starts.pop_back();

    VolumeBuilder builder(bookName, now, units, starts);
    const size_t emptySize = builder.Build(0, 0, 999, 999, nullptr); // the reader and the manifest
    const size_t limit = maxJarBytes - std::min(maxJarBytes, kNameMargin);
    const size_t perPage = std::max<size_t>(1, (wholeSize - std::min(wholeSize, emptySize)) / std::max<size_t>(1, out.pages));
    const size_t guess = limit > emptySize ? (limit - emptySize) / perPage : 1;

    std::vector<std::pair<size_t, size_t>> cuts; // pages [first, end) of each volume
    for (size_t first = 0; first < starts.size();) {
        const size_t n = builder.Fit(first, guess, limit);
        if (n == 0) {
            out.result = ArchiveResult::TooLarge; // not even one page fits beside the reader
            out.volumes.clear();
            return out;
        }
        cuts.emplace_back(first, first + n);
        first += n;
    }
    const unsigned count = static_cast<unsigned>(cuts.size());
    for (unsigned i = 0; i < count; ++i) {
        BookVolume& v = out.volumes.emplace_back();
        if (builder.Build(cuts[i].first, cuts[i].second, i + 1, count, &v) == 0 || v.bytes.size() > maxJarBytes) {
            out.result = ArchiveResult::TooLarge;
            out.volumes.clear();
            return out;
        }
        out.totalBytes += v.bytes.size();
    }
    if (out.totalBytes > kMaxMaxJarBytes) { // the book as a whole stays within 4,000 KB
        out.result = ArchiveResult::TooLarge;
        out.volumes.clear();
    }
    return out;
}

std::vector<std::string> VolumeUploadNames(const std::string& uploadName, size_t count)
{
    if (count <= 1) return {uploadName};
    const size_t dot = uploadName.rfind('.');
    const std::string stem = uploadName.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : uploadName.substr(dot);
    const int digits = static_cast<int>(std::to_string(count).size()) < 2 ? 2 : static_cast<int>(std::to_string(count).size());
    std::vector<std::string> names;
    for (size_t i = 1; i <= count; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "-%0*zu", digits, i);
        names.push_back(stem + number + extension);
    }
    return names;
}
