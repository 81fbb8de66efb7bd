// A full message memory of long messages lists completely and decodes, though its listing is far
// longer than the buffer every other AT answer fits; against the virtual phone in-process.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "TestHost.h"
#include "LinkTestAccess.h"
#include "link/PhoneLink.h"
#include "link/SerialPort.h"
#include "messaging/SmsPdu.h"
#include "sim/SmsPduWriter.h"
#include "sim/VirtualPhone.h"

namespace {

struct TempFolder {
    std::string path;
    TempFolder()
    {
        char name[] = "/tmp/calyxa-listing-XXXXXX";
        path = mkdtemp(name);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

struct ListingCase {
    const char* name;
    sim::SmsCoding coding;
    size_t characters;     // a full single message of the coding
    const char* utf8Unit;  // the filler character, as the virtual phone takes it
    const char* coreUnit;  // and as the decoded core text holds it
};

// "17:" then the filler up to the full length: every message of the storage differs.
std::string Text(int i, const ListingCase& c, bool core)
{
    std::string text = std::to_string(i) + ":";
    const size_t digits = text.size();
    for (size_t n = digits; n < c.characters; ++n) text += core ? c.coreUnit : c.utf8Unit;
    return text;
}

std::string Sender(int i) { return "+86139" + std::to_string(10000000 + i); }

class MessageListing : public ::testing::TestWithParam<ListingCase> {
protected:
    ScopedTestHost t;
    TempFolder state;
    std::unique_ptr<sim::VirtualPhone> phone;
    CPhoneLink link;

    void TearDown() override
    {
        link.Disconnect();
        phone.reset();
    }
};

constexpr int kMessages = 250;

TEST_P(MessageListing, FullMemoryOfLongMessagesListsCompletely)
{
    const ListingCase& c = GetParam();
    phone = std::make_unique<sim::VirtualPhone>(state.path, sim::PhoneOptions{}, sim::Seed::Empty);
    phone->WithState([&](sim::PhoneState& s) {
        sim::MessageStorage& me = s.PhoneMemory();
        me.SetCapacity(kMessages);
        for (int i = 0; i < kMessages; ++i)
            me.Add(i % 3 == 0 ? 0 : 1,
                   sim::EncodeDeliver("+8613800100500", Sender(i), sim::PduTime{}, Text(i, c, false), c.coding));
    });
    ASSERT_TRUE(link.Connect(std::make_unique<CSerialPort>(phone->OpenInProcess())));
    ASSERT_TRUE(link.SelectMessageStorage(kStoragePhone));
    int used = 0, total = 0;
    ASSERT_TRUE(link.GetMessageStorageUse(used, total));
    EXPECT_EQ(used, kMessages);
    EXPECT_EQ(total, kMessages);

    ASSERT_TRUE(link.ListMessages(4));
    EXPECT_GT(LinkTestAccess::Channel(link)->ResponseText().size(), 80000u); // well past the common buffer
    unsigned index = 0, status = 0;
    std::string hex;
    int listed = 0;
    while (link.NextListedMessage(index, status, hex)) {
        SCOPED_TRACE(listed);
        CSmsPdu pdu;
        ASSERT_TRUE(pdu.LoadHex(hex, static_cast<int32_t>(index), static_cast<int32_t>(status)));
        EXPECT_EQ(index, static_cast<unsigned>(listed + 1));
        EXPECT_EQ(status, listed % 3 == 0 ? 0u : 1u);
        EXPECT_EQ(pdu.GetAddress(), Sender(listed));
        EXPECT_EQ(pdu.GetText(), Text(listed, c, true));
        ++listed;
    }
    EXPECT_EQ(listed, kMessages);

    // The line stays in step and the next answers are read as before.
    ASSERT_TRUE(link.GetMessageStorageUse(used, total));
    EXPECT_EQ(used, kMessages);
    std::string centre;
    ASSERT_TRUE(link.GetServiceCentre(centre));
    EXPECT_EQ(centre, "+8613800100500");
}

const ListingCase kListingCases[] = {
    {"Gsm7", sim::SmsCoding::Gsm7, 160, "x", "x"},
    {"Ucs2Chinese", sim::SmsCoding::Ucs2, 70, reinterpret_cast<const char*>(u8"短"), "短"},
};

INSTANTIATE_TEST_SUITE_P(Link, MessageListing, ::testing::ValuesIn(kListingCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
