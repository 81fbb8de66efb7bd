// AT answers from the phone: the exchange's end rules, NextResponseLine and every service parser.
#include <cstddef>
#include <cstdint>

#include "link/AtAnswers.h"
#include "link/IrdaSocket.h"
#include "link/PhoneLink.h"
#include "link_feed_channel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte is needed for the piece size, so an empty input ends here; the answer is
    // every byte after it.
    if (size < 1) return 0;
    const std::string answer(reinterpret_cast<const char*>(data) + 1, size - 1);

    CPhoneLink link;
    // Reads hand out 1 to 64 bytes at a time, e.g. a first byte of 130 gives 130 % 64 + 1 = 3
    // bytes per read.
    FeedChannel* channel = ConnectFeed(link, 1 + data[0] % 64);
    if (!channel) return 0;
    // Each command reads the same answer from its start; without Rewind every command after the
    // first would find it used up and time out at once.
    const auto feed = [&] {
        channel->answer = answer;
        channel->Rewind();
    };

    int a = 0, b = 0;
    unsigned u = 0, v = 0;
    long l = 0;
    std::string text;
    SystemTime t;
    BatteryDetails details{};
    const uint8_t pdu[] = {0, 1, 2, 3};
    feed(); link.GetBatteryCharge(a, b);
    feed(); link.GetSignalQuality(a, b);
    feed(); link.SelectMessageStorage(1);
    feed(); link.GetMessageStorageUse(a, b);
    feed(); link.GetServiceCentre(text);
    feed();
    if (link.ListMessages(4))
        while (link.NextListedMessage(u, v, text)) {}
    feed(); link.SendMessagePdu(pdu, sizeof pdu, l);
    feed(); link.SendStoredMessage(1, l);
    feed(); link.WriteMessagePdu(pdu, sizeof pdu, 2, l);
    feed(); link.DeleteMessage(1);
    feed(); link.GetDateFormat(a, b);
    feed(); link.GetClock(t, a);
    feed(); link.GetImsi(text);
    feed(); link.GetBatteryDetails(details);
    feed();
    channel->SendAt("AT\r", nullptr, 5000);
    // The loop alternates a "+" prefix with none and stops after at most 64 lines.
    for (int i = 0; i < 64 && channel->NextResponseLine(i % 2 ? "+" : nullptr, text); ++i) {}

    // The parsers on the raw bytes as one line.
    uint32_t x = 0, y = 0;
    ParseUnsignedPair(answer, x, y);
    ParseStorageUse(answer, x, y);
    ParseServiceCentre(answer, text);
    ParseClock(answer, t, a);
    ParseBatteryDetails(answer, details);
    OffersNineWire(answer); // the IrCOMM "Parameters" attribute a device answers

    return 0;
}
