// The phonebook page's list of 1,000 contacts: loading the store, ordering the list, and every
// value the page script asks for to draw it (cells of every row, headings, widths, status).
//
//   bench_phonebook_render [contacts=1000]
#include <benchmark/benchmark.h>

#include "../tests/support/TestHost.cpp"
#include "contacts/CardPage.h"
#include "contacts/Phonebook.h"
#include "link/PhoneSession.h"
#include "contacts/ContactRecord.h"
#include "contacts/RecordFile.h"

namespace {
// Every benchmark seeds this many contacts.
int g_contacts = 1000;

// Empties pb.dat and appends one record per contact. Names use (i * 7919) % contacts, so name
// order differs from record order: with 1,000 contacts, record 1 is named 919 and record 2 is
// named 838.
void SeedStore(int contacts)
{
    CRecordFile store;
    store.Open("pb.dat", false, kContactRecordSize, false);
    store.Clear();
    for (int i = 0; i < contacts; ++i) {
        CVCard card;
        card.Name = "联系人" + std::to_string((i * 7919) % contacts) + " <Li>";
        card.TelCell = "139" + std::to_string(10000000 + i);
        card.Email = "p" + std::to_string(i) + "@example.com";
        uint8_t record[kContactRecordSize];
        size_t size = sizeof record;
        card.Store(record, size);
        int32_t slot;
        store.Append(record, slot);
    }
}

// What the list page asks for one rendering.
void RenderValues(CCardPage& page)
{
    Variant v;
    // First nine page-wide values, then row -13 for each of columns 0..10. Then every listed row
    // across columns -2..10, which is 13,000 cell calls for 1,000 rows.
    for (int group : {-10, -11, -12, -14, -17, -18, -4, -5, -1}) page.GetValue(group, 0, v);
    for (int c = 0; c <= 10; ++c) page.GetValue(-13, c, v);
    const int rows = static_cast<int>(page.ListedItems().size());
    for (int r = 0; r < rows; ++r)
        for (int c = -2; c <= 10; ++c) {
            page.GetValue(r, c, v);
            // Keeps each fetched value from being optimised away.
            benchmark::DoNotOptimize(v);
        }
}

void BM_LoadSortAndRender(benchmark::State& state)
{
    ScopedTestHost t;
    CPhoneSession session;
    CPhonebook phonebook;
    SeedStore(g_contacts);
    for (auto _ : state) {
        // A fresh page in each iteration puts ResetData's load and ordering inside the timing.
        // BM_RenderOnly does this once, outside its loop.
        CCardPage page(session, phonebook);
        page.ResetData();
        RenderValues(page);
    }
}
BENCHMARK(BM_LoadSortAndRender)->Unit(benchmark::kMillisecond);

void BM_RenderOnly(benchmark::State& state)
{
    ScopedTestHost t;
    CPhoneSession session;
    CPhonebook phonebook;
    SeedStore(g_contacts);
    CCardPage page(session, phonebook);
    page.ResetData();
    for (auto _ : state) RenderValues(page);
}
BENCHMARK(BM_RenderOnly)->Unit(benchmark::kMillisecond);

void BM_SortByColumn(benchmark::State& state)
{
    ScopedTestHost t;
    CPhoneSession session;
    CPhonebook phonebook;
    SeedStore(g_contacts);
    CCardPage page(session, phonebook);
    page.ResetData();
    // Each iteration re-sorts the already loaded list by the same column.
    for (auto _ : state) page.SortBy(7);
}
BENCHMARK(BM_SortByColumn)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
