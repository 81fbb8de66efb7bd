// The core's share of showing 1,000 messages: the list rebuilt in the page's order and every cell
// the content page asks for (rows x columns -2..5, as its one batch query does). The whole path in
// the engine, from the click, is printed by the message page's desktop test (messages_desktop).
//
//   bench_sms_render [messages=1000] [rounds=20]
#include <memory>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "contacts/Phonebook.h"
#include "link/PhoneSession.h"
#include "messaging/SmsPage.h"
#include "messaging/SmsPdu.h"

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
    CPhoneSession session;
    CPhonebook phonebook;
    CSmsPage page(session, phonebook);
    for (int i = 0; i < count; ++i) {
        CSmsPdu pdu;
        const std::string text = i % 2 ? "明天下午三点开会，别迟到。" + std::to_string(i)
                                       : "Meeting moved to room " + std::to_string(i) + " & floor <3>";
        pdu.EncodeSubmit("139" + std::to_string(10000000 + (i * 7919) % 100000), text, false, false, 4, 1, 1);
        auto item = std::make_unique<CSmsItem>(CSmsPdu());
        item->pdu.LoadOctets(pdu.GetPdu(), pdu.GetLength(), i, i % 4);
        page.AddItem(std::move(item));
    }
    page.m_sortColumn = 2;
    double best = 1e9, total = 0;
    size_t bytes = 0;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        page.RebuildList();
        bytes = 0;
        Variant v;
        for (int row = 0; row < static_cast<int>(page.ListedItems().size()); ++row)
            for (int column = -2; column <= 5; ++column) {
                page.GetValue(row, column, v);
                bytes += v.AsText().size();
            }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, ms);
        total += ms;
    }
    std::printf("%d messages: list rebuilt and %d cells asked in %.2f ms (best), %.2f ms (mean of %d); %zu bytes "
                "of cells; %.1f%% of the 300 ms budget\n",
                count, count * 8, best, total / rounds, rounds, bytes, 100.0 * best / 300.0);
    return 0;
}
