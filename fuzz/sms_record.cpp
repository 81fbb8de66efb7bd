// Message records from outside (an archive or a message file someone sent): the raw records as the
// page reads them, and a whole file checked as a message file, opened and listed.
#include <memory>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <unistd.h>

#include "contacts/Phonebook.h"
#include "contacts/RecordFile.h"
#include "contacts/StoreKey.h"
#include "host/Settings.h"
#include "link/PhoneSession.h"
#include "messaging/MessageFile.h"
#include "messaging/SmsPage.h"
#include "messaging/SmsPdu.h"
#include "messaging/SmsRecord.h"

namespace {
void Render(CSmsPage& page)
{
    page.RebuildList();
    for (size_t row = 0; row < page.ListedItems().size(); ++row)
        for (int column = -2; column <= 5; ++column) page.CellText(static_cast<int>(row), column);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPhoneSession session;
    CPhonebook phonebook;
    CSmsPage page(session, phonebook);
    page.m_sortColumn = 3;
    // The bytes as plain records (what a record holds once deciphered).
    for (size_t at = 0; at < size && page.Items().size() < 64; at += kSmsRecordSize) {
        SmsRecord record{};
        const size_t n = std::min<size_t>(kSmsRecordSize, size - at);
        std::copy(data + at, data + at + n, record.begin());
        auto pdu = std::make_unique<CSmsItem>(CSmsPdu());
        LoadSmsRecord(record, static_cast<int32_t>(at / kSmsRecordSize), pdu->pdu);
        page.AddItem(std::move(pdu));
    }
    Render(page);

    // The bytes as a file: only a message file reaches the store, which then never gives up on it.
    static const std::string path = [] {
        std::string p = "/tmp/calyxa-fuzz-sms-" + std::to_string(getpid()) + ".sml";
        std::atexit([] { std::remove(("/tmp/calyxa-fuzz-sms-" + std::to_string(getpid()) + ".sml").c_str()); });
        return p;
    }();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    if (!IsMessageFile(path)) return 0;
    CRecordFile store(*ParseStoreKey(Settings::kDefaultStoreKeyHex));
    if (!store.Open(path, true, kSmsRecordSize, true)) return 0;
    SmsRecord record{};
    int32_t cursor = 0;
    while (store.ReadNext(cursor, record) && page.Items().size() < 128) {
        auto pdu = std::make_unique<CSmsItem>(CSmsPdu());
        LoadSmsRecord(record, cursor - 1, pdu->pdu);
        page.AddItem(std::move(pdu));
    }
    Render(page);
    return 0;
}
