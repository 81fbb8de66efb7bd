// Cost per item of the phonebook's hot paths: writing and parsing vCards, and appending and
// reading enciphered records, for 10,000 contacts. The raw slot write is the limit the store
// is compared with (the rest is the cipher and the slot scan).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "contacts/ContactRecord.h"
#include "contacts/RecordFile.h"
#include "contacts/StoreKey.h"
#include "contacts/VCard.h"
#include "host/Settings.h"

namespace {
// Every timed loop runs this many items; the refill pass uses a tenth of it, 1,000.
constexpr int kCount = 10000;

using Clock = std::chrono::steady_clock;

// Wall time since start in microseconds, divided by the item count; items must not be zero.
double MicrosPerItem(Clock::time_point start, int items)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / items;
}

// Given names cycle with i % 5 and family names with (i / 5) % 5, so 25 pairs repeat, but the
// appended index keeps each name distinct: i = 7 gives "Mary Li7". Every third card has a Chinese
// organisation with spaces, and the rest one with a semicolon.
std::vector<CVCard> MakeCards()
{
    const char* given[] = {"San", "Si", "Mary", "三", "晓红"};
    const char* family[] = {"Zhang", "Li", "Smith", "张", "李"};
    std::vector<CVCard> cards(kCount);
    for (int i = 0; i < kCount; ++i) {
        CVCard& c = cards[i];
        c.Name = std::string(given[i % 5]) + " " + family[(i / 5) % 5] + std::to_string(i);
        c.Email = "user" + std::to_string(i) + "@example.com";
        c.Org = i % 3 == 0 ? "北京 奥维乐 有限公司" : "Orvelle; Export";
        c.TelCell = "+86139" + std::to_string(10000000 + i);
        c.TelHome = "010 6234 " + std::to_string(1000 + i % 9000);
        c.TelOther = std::to_string(10086 + i);
    }
    return cards;
}
} // namespace

int main()
{
    std::vector<CVCard> cards = MakeCards();
    std::vector<std::string> texts(kCount);

    auto start = Clock::now();
    // Only the text building is timed. The LUID lines are added after the clock is read.
    for (int i = 0; i < kCount; ++i) texts[i] = cards[i].ToText();
    const double write = MicrosPerItem(start, kCount);

    // Each text gets an extra X-IRMC-LUID property that ToText did not write, so the parse also
    // meets a line from outside the writer. The byte count below includes it.
    for (int i = 0; i < kCount; ++i) texts[i] += "X-IRMC-LUID:" + std::to_string(i) + "\r\n";
    size_t bytes = 0;
    for (const std::string& t : texts) bytes += t.size();
    int parsed = 0;
    start = Clock::now();
    // A fresh card is used for each parse so that no fields carry over. Failed parses are counted
    // as well as timed, and the exit status checks them.
    for (int i = 0; i < kCount; ++i) {
        CVCard card;
        parsed += card.ParseText(texts[i]) ? 1 : 0;
    }
    const double parse = MicrosPerItem(start, kCount);

    // Every record buffer is preallocated at the fixed record size, so the timed loop measures
    // Store alone and not allocation.
    std::vector<std::vector<uint8_t>> records(kCount, std::vector<uint8_t>(kContactRecordSize));
    start = Clock::now();
    for (int i = 0; i < kCount; ++i) {
        size_t size = kContactRecordSize;
        cards[i].Store(records[i].data(), size);
    }
    const double store = MicrosPerItem(start, kCount);

    char folder[] = "/tmp/calyxa-bench-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string path = std::string(folder) + "/pb.dat";
    const StoreKey key = *ParseStoreKey(Settings::kDefaultStoreKeyHex);

    CRecordFile file(key);
    if (!file.Open(path, false, kContactRecordSize, true)) return 1;
    start = Clock::now();
    // Any failed append ends the run with status 1 before a time is taken.
    for (int i = 0; i < kCount; ++i) {
        int32_t slot = -1;
        if (!file.Append(records[i], slot)) return 1;
    }
    const double append = MicrosPerItem(start, kCount);

    std::vector<uint8_t> out(kContactRecordSize);
    // The cursor starts at the first slot and ReadNext advances it. The loop stops when ReadNext
    // reports false.
    int32_t cursor = 0;
    int read = 0;
    start = Clock::now();
    while (file.ReadNext(cursor, out)) ++read;
    // This is divided by kCount, not by read, so a short read-back shows up in the printed count
    // and in the exit status rather than in the time.
    const double readNext = MicrosPerItem(start, kCount);

    // After freeing every tenth slot, an append scans from the start of the file again.
    for (int i = 0; i < kCount; i += 10) file.Erase(i);
    file.Close();
    // The file is reopened, so these appends run on a freshly opened store after the erasures of
    // every tenth slot.
    if (!file.Open(path, false, kContactRecordSize, true)) return 1;
    start = Clock::now();
    // The first 1,000 records are written again, as many as the slots freed above.
    for (int i = 0; i < kCount / 10; ++i) {
        int32_t slot = -1;
        file.Append(records[i], slot);
    }
    const double refill = MicrosPerItem(start, kCount / 10);
    file.Close();

    // The limit: the same slots written and read without cipher or scan.
    const int fd = ::open((std::string(folder) + "/raw").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    std::vector<uint8_t> slot(625, 1);
    start = Clock::now();
    for (int i = 0; i < kCount; ++i)
        if (::pwrite(fd, slot.data(), slot.size(), 60 + off_t(i) * 625) != 625) return 1;
    const double rawWrite = MicrosPerItem(start, kCount);
    start = Clock::now();
    for (int i = 0; i < kCount; ++i)
        if (::pread(fd, slot.data(), slot.size(), 60 + off_t(i) * 625) != 625) return 1;
    const double rawRead = MicrosPerItem(start, kCount);
    ::close(fd);
    std::remove((std::string(folder) + "/raw").c_str());
    std::remove(path.c_str());
    ::rmdir(folder);

    // The per-card size is the integer mean over all texts, including the LUID lines.
    std::printf("%d contacts, %zu bytes of vCard text (%zu per card)\n", kCount, bytes, bytes / kCount);
    std::printf("  vCard ToText            %8.2f us/card\n", write);
    std::printf("  vCard ParseText         %8.2f us/card  (%d parsed)\n", parse, parsed);
    std::printf("  contact record Store    %8.2f us/record\n", store);
    std::printf("  store Append            %8.2f us/record  (raw slot pwrite %.2f us, x%.1f)\n", append, rawWrite,
                append / rawWrite);
    std::printf("  store ReadNext          %8.2f us/record  (raw slot pread %.2f us, x%.1f; %d read)\n", readNext,
                rawRead, readNext / rawRead, read);
    std::printf("  Append into freed slots %8.2f us/record  (1,000 appends after reopening)\n", refill);
    // The exit status is zero only when all 10,000 cards parsed and all 10,000 records were read
    // back.
    return parsed == kCount && read == kCount ? 0 : 1;
}
