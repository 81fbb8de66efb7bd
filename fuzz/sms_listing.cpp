// Message answers from the phone (+CMGL listings, +CMGR, +CMGW, +CMSS): the link's readers, then
// every listed PDU decoded and shown as the message page shows it.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "link/AtAnswers.h"
#include "link/PhoneLink.h"
#include "link_feed_channel.h"
#include "contacts/Phonebook.h"
#include "link/PhoneSession.h"
#include "messaging/SmsPage.h"
#include "messaging/SmsPdu.h"

namespace {
// Every cell of every row, as the value query would ask for them.
void Render(CSmsPage& page)
{
    page.RebuildList();
    for (size_t row = 0; row < page.ListedItems().size(); ++row)
        for (int column = -2; column <= 5; ++column) page.CellText(static_cast<int>(row), column);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const std::string answer(reinterpret_cast<const char*>(data) + 2, size - 2);

    CPhoneLink link;
    FeedChannel* channel = ConnectFeed(link, 1 + data[0] % 64);
    if (!channel) return 0;
    const auto feed = [&] {
        channel->answer = answer;
        channel->Rewind();
    };

    CPhoneSession session;
    CPhonebook phonebook;
    CSmsPage page(session, phonebook);
    page.m_sortColumn = data[1] % 6;
    page.m_sortAscending = data[1] >> 7;
    // +CMGL: 1,0,,23 / PDU lines; with the high bit of the first byte the answer repeats past the
    // common response buffer, so the listing is read through the grown one.
    feed();
    if ((data[0] & 0x80) && !answer.empty()) {
        std::string listing;
        while (listing.size() <= kResponseBufferSize) listing += answer;
        channel->answer = listing + "\r\nOK\r\n";
    }
    if (link.ListMessages(4)) {
        unsigned index = 0, status = 0;
        std::string hex;
        while (link.NextListedMessage(index, status, hex) && page.Items().size() < 256) {
            auto pdu = std::make_unique<CSmsItem>(CSmsPdu());
            pdu->pdu.LoadHex(hex, static_cast<int32_t>(index), static_cast<int32_t>(status));
            page.AddItem(std::move(pdu));
        }
    }
    // +CMGR: 0,,23 / PDU line, read as the listing's lines are
    feed();
    if (channel->SendAt("AT+CMGR=1\r", "OK", 5000)) {
        std::string line, hex;
        uint32_t status = 0, length = 0;
        if (channel->NextResponseLine("+CMGR:", line) && ParseUnsignedPair(line, status, length) &&
            channel->NextResponseLine(nullptr, hex)) {
            auto pdu = std::make_unique<CSmsItem>(CSmsPdu());
            pdu->pdu.LoadHex(hex, 1, static_cast<int32_t>(status));
            page.AddItem(std::move(pdu));
        }
    }
    // +CMGW: 5 and +CMSS: 7
    const uint8_t submit[] = {0x00, 0x11, 0x00, 0x05, 0x81, 0x01, 0x80, 0xF6, 0x00, 0x00, 0xFF, 0x01, 0x61};
    long value = 0;
    feed(); link.WriteMessagePdu(submit, sizeof submit, 2, value);
    feed(); link.SendStoredMessage(static_cast<unsigned>(value < 0 ? 0 : value % 1000), value);
    feed(); link.SendMessagePdu(submit, sizeof submit, value);
    Render(page);
    page.m_search = answer.substr(0, 4);
    Render(page);
    return 0;
}
