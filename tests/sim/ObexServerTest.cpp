// The OBEX side of the virtual phone: packets pinned byte for byte.
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

#include "SimTestSupport.h"
#include "sim/ObexServer.h"

using namespace simtest;

namespace {

constexpr time_t kMonday = 1765548000; // 2025-12-12 14:00:00 UTC

class ObexServerTest : public ::testing::Test {
protected:
    ObexServerTest() : state(folder.Path())
    {
        setenv("TZ", "UTC", 1);
        tzset();
        state.Wipe();
    }

    sim::ObexServer& Server()
    {
        if (!server) {
            server = std::make_unique<sim::ObexServer>(state, options,
                                                       [this](auto kind, const auto& bytes, const auto& summary) {
                                                           log.Add(kind, bytes, summary);
                                                       });
        }
        return *server;
    }

    // One request in, its response packet(s) out, fed one byte at a time when asked.
    std::string Ask(const std::string& packet, bool byteByByte = false)
    {
        std::vector<std::string> out;
        if (byteByByte) {
            for (char c : packet) Server().Feed(&c, 1, out);
        } else {
            Server().Feed(packet.data(), packet.size(), out);
        }
        std::string all;
        for (const auto& w : out) all += w;
        return all;
    }

    // A whole GET: the body of every response joined, the response packets counted.
    std::string GetAll(const std::string& request, int* packets = nullptr, size_t* largest = nullptr)
    {
        std::string body;
        std::string reply = Ask(request);
        int n = 0;
        for (;;) {
            ++n;
            if (largest) *largest = std::max(*largest, reply.size());
            size_t i = 3;
            while (i + 3 <= reply.size()) {
                const uint8_t id = static_cast<uint8_t>(reply[i]);
                if (id == 0xC3 || id == 0xCB) {
                    i += 5;
                    continue;
                }
                const size_t len = static_cast<uint8_t>(reply[i + 1]) << 8 | static_cast<uint8_t>(reply[i + 2]);
                if (id == 0x48 || id == 0x49) body += reply.substr(i + 3, len - 3);
                i += len;
            }
            if (reply.empty() || static_cast<uint8_t>(reply[0]) != 0x90) break;
            reply = Ask(Packet(0x83, ""));
        }
        if (packets) *packets = n;
        if (reply.empty() || static_cast<uint8_t>(reply[0]) != 0xA0) return "<failed " + Hex(reply.substr(0, 3)) + ">";
        return body;
    }

    std::string ObjectGet(const std::string& name) { return GetAll(Packet(0x83, NameHeader(name))); }

    std::string IrmcPut(const std::string& name, const std::string& appParams, const std::string& body)
    {
        std::string headers = NameHeader(name);
        if (!body.empty()) headers += U32Header(0xC3, static_cast<uint32_t>(body.size()));
        if (!appParams.empty()) headers += BytesHeader(0x4C, appParams);
        if (!body.empty()) headers += BytesHeader(0x49, body);
        return Ask(Packet(0x82, headers));
    }

    TempFolder folder;
    sim::PhoneState state;
    sim::PhoneOptions options;
    sim::RequestLog log;
    std::unique_ptr<sim::ObexServer> server;
};

struct ConnectCase {
    const char* name;
    std::string target;
    uint16_t announced;
    std::string expected;
};

const ConnectCase kConnects[] = {
    {"DefaultServer", "", 0x0400, std::string("\xA0\x00\x07\x10\x00\x04\x00", 7)},
    {"FolderBrowsing", BrowseTarget(), 0x0400,
     std::string("\xA0\x00\x1F\x10\x00\x04\x00\xCB\x00\x00\x00\x01\x4A\x00\x13", 15) + BrowseTarget()},
    {"IrmcSmallPackets", "IRMC-SYNC", 0x0100,
     std::string("\xA0\x00\x18\x10\x00\x01\x00\xCB\x00\x00\x00\x01\x4A\x00\x0C", 15) + "IRMC-SYNC"},
    {"UnknownTarget", "NOPE", 0x0400, std::string("\xD3\x00\x07\x10\x00\x04\x00", 7)},
};

class ConnectResponse : public ObexServerTest, public ::testing::WithParamInterface<ConnectCase> {};

TEST_P(ConnectResponse, AnnouncesThePacketLength)
{
    options.obexMaxPacket = GetParam().announced;
    EXPECT_EQ(Hex(Ask(ConnectPacket(GetParam().target), true)), Hex(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Sim, ConnectResponse, ::testing::ValuesIn(kConnects),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObexServerTest, FolderListingIsPinned)
{
    state.Files().MakeFolder("Pictures");
    state.Files().WriteFile(U8(u8"Pictures/海滩 & sea.jpg"), "12345", kMonday);
    state.Files().WriteFile("notes.txt", "hello", kMonday + 61);
    Ask(ConnectPacket(BrowseTarget()));
    const std::string listRequest = Packet(0x83, BytesHeader(0x42, std::string("x-obex/folder-listing", 22)));
    const std::string root = GetAll(listRequest);
    // The folder's own time is when the test made it; everything else is fixed.
    const size_t stamp = root.find("modified=\"", root.find("<folder name")) + 10;
    ASSERT_NE(stamp, std::string::npos + 10);
    EXPECT_EQ(root.substr(0, stamp) + root.substr(stamp + 15),
              "<?xml version=\"1.0\"?>\r\n"
              "<!DOCTYPE folder-listing SYSTEM \"obex-folder-listing.dtd\">\r\n"
              "<folder-listing version=\"1.0\">\r\n"
              "<folder name=\"Pictures\" size=\"0\" modified=\"\" user-perm=\"RWD\"/>\r\n"
              "<file name=\"notes.txt\" size=\"5\" modified=\"20251212T140101\" user-perm=\"RWD\"/>\r\n"
              "</folder-listing>\r\n");

    EXPECT_EQ(Ask(Packet(0x85, std::string("\x02\x00", 2) + NameHeader("Pictures"))), std::string("\xA0\x00\x03", 3));
    EXPECT_EQ(GetAll(listRequest), U8(u8"<?xml version=\"1.0\"?>\r\n"
                                      u8"<!DOCTYPE folder-listing SYSTEM \"obex-folder-listing.dtd\">\r\n"
                                      u8"<folder-listing version=\"1.0\">\r\n"
                                      u8"<parent-folder/>\r\n"
                                      u8"<file name=\"海滩 &amp; sea.jpg\" size=\"5\" modified=\"20251212T140000\" "
                                      u8"user-perm=\"RWD\"/>\r\n"
                                      u8"</folder-listing>\r\n"));
}

TEST_F(ObexServerTest, SetPathCreatesOnlyWhenAllowed)
{
    Ask(ConnectPacket(BrowseTarget()));
    const std::string ok("\xA0\x00\x03", 3), notFound("\xC4\x00\x03", 3);
    EXPECT_EQ(Ask(Packet(0x85, std::string("\x02\x00", 2) + NameHeader("Holiday"))), notFound);
    EXPECT_EQ(Ask(Packet(0x85, std::string("\x00\x00", 2) + NameHeader("Holiday"))), ok);
    EXPECT_TRUE(state.Files().IsFolder("Holiday"));
    EXPECT_EQ(Ask(Packet(0x85, std::string("\x00\x00", 2) + NameHeader("2026"))), ok);
    EXPECT_TRUE(state.Files().IsFolder("Holiday/2026"));
    EXPECT_EQ(Ask(Packet(0x85, std::string("\x03\x00", 2))), ok); // up one level
    EXPECT_EQ(Ask(Packet(0x85, std::string("\x02\x00", 2) + NameHeader(""))), ok); // the root
    EXPECT_EQ(Ask(Packet(0x85, std::string("\x03\x00", 2))), notFound); // nothing above the root
    EXPECT_EQ(Ask(Packet(0x85, std::string("\x00\x00", 2) + NameHeader(".."))), notFound);
}

TEST_F(ObexServerTest, GetAndPutMoveLargeObjectsInPacketsThePeerCanTake)
{
    std::string big;
    for (int i = 0; i < 1500; ++i) big += static_cast<char>(i * 7);
    state.Files().WriteFile("big.bin", big);
    Ask(ConnectPacket(BrowseTarget(), 0x0100));
    int packets = 0;
    size_t largest = 0;
    EXPECT_EQ(GetAll(Packet(0x83, NameHeader("big.bin")), &packets, &largest), big);
    EXPECT_EQ(largest, 0x100u);
    EXPECT_EQ(packets, 7);

    // A PUT in three packets, the last one final, as the PC cuts it.
    const std::string first = Packet(0x02, NameHeader("up.bin") + U32Header(0xC3, 1500) + BytesHeader(0x48, big.substr(0, 600)));
    EXPECT_EQ(Ask(first), std::string("\x90\x00\x03", 3));
    EXPECT_EQ(Ask(Packet(0x02, BytesHeader(0x48, big.substr(600, 600))), true), std::string("\x90\x00\x03", 3));
    EXPECT_EQ(Ask(Packet(0x82, BytesHeader(0x49, big.substr(1200)))), std::string("\xA0\x00\x03", 3));
    std::string stored;
    ASSERT_TRUE(state.Files().ReadFile("up.bin", stored));
    EXPECT_EQ(stored, big);

    // An ABORT in the middle leaves nothing behind.
    Ask(Packet(0x02, NameHeader("half.bin") + BytesHeader(0x48, "abc")));
    EXPECT_EQ(Ask(Packet(0xFF, "")), std::string("\xA0\x00\x03", 3));
    EXPECT_FALSE(state.Files().IsFile("half.bin"));

    // A PUT without a body deletes; a second time there is nothing to delete.
    EXPECT_EQ(Ask(Packet(0x82, NameHeader("up.bin"))), std::string("\xA0\x00\x03", 3));
    EXPECT_FALSE(state.Files().IsFile("up.bin"));
    EXPECT_EQ(Ask(Packet(0x82, NameHeader("up.bin"))), std::string("\xC4\x00\x03", 3));
    // An empty End of Body makes an empty file.
    EXPECT_EQ(Ask(Packet(0x82, NameHeader("empty.txt") + BytesHeader(0x49, ""))), std::string("\xA0\x00\x03", 3));
    EXPECT_TRUE(state.Files().IsFile("empty.txt"));
}

// The largest reply: the smaller of the phone's announced size and the client's, or the reply
// limit when one is set (a client that reads 500 bytes at a time).
TEST_F(ObexServerTest, ReplyPacketsFillTheNegotiatedSizeUnlessLimited)
{
    const std::string big(5000, 'b');
    state.Files().WriteFile("big.bin", big);
    struct Case { uint16_t announced, client, limit; size_t largest; };
    for (const Case c : {Case{0x0400, 0x2000, 0, 0x400}, Case{0x0400, 0x0300, 0, 0x300}, Case{0x0400, 0x2000, 500, 500}}) {
        SCOPED_TRACE(c.limit);
        server.reset();
        options.obexMaxPacket = c.announced;
        options.obexMaxReply = c.limit;
        Ask(ConnectPacket(BrowseTarget(), c.client));
        size_t largest = 0;
        EXPECT_EQ(GetAll(Packet(0x83, NameHeader("big.bin")), nullptr, &largest), big);
        EXPECT_EQ(largest, c.largest);
    }
}

TEST_F(ObexServerTest, NewGetWhileAnotherIsOnItsWayStartsAfresh)
{
    state.Files().WriteFile("big.bin", std::string(2000, 'x'));
    state.Files().WriteFile("small.txt", "small");
    Ask(ConnectPacket(BrowseTarget(), 0x0100));
    const std::string first = Ask(Packet(0x83, NameHeader("big.bin")));
    ASSERT_EQ(static_cast<uint8_t>(first[0]), 0x90);
    EXPECT_EQ(GetAll(Packet(0x83, NameHeader("small.txt"))), "small");
}

TEST_F(ObexServerTest, BadRequestsGetFailureCodes)
{
    struct Case {
        const char* name;
        std::string packet;
        uint8_t code;
    } cases[] = {
        {"before connect", Packet(0x83, NameHeader("x")), 0xC3},
        {"connect cut short", Packet(0x80, std::string("\x01\x00", 2)), 0xC0},
        {"header cut short", Packet(0x83, std::string("\x01\x00\x09\x00", 4)), 0xC0},
        {"odd unicode name", Packet(0x83, std::string("\x01\x00\x04\x41", 4)), 0xC0},
        {"length field too small", std::string("\x83\x00\x01", 3), 0xC0},
        {"unknown opcode", Packet(0x86, ""), 0xD1},
    };
    for (const auto& c : cases) {
        server.reset();
        const std::string reply = Ask(c.packet);
        ASSERT_FALSE(reply.empty()) << c.name;
        EXPECT_EQ(static_cast<uint8_t>(reply[0]), c.code) << c.name;
    }
    server.reset();
    Ask(ConnectPacket(BrowseTarget()));
    const char* badNames[] = {"../phone.conf", "a/../../x", "/etc/passwd", ""};
    for (const char* name : badNames) {
        const std::string reply = Ask(Packet(0x83, NameHeader(name)));
        EXPECT_TRUE(reply[0] == '\xC0' || reply[0] == '\xC4') << name;
        const std::string put = Ask(Packet(0x82, NameHeader(name) + BytesHeader(0x49, "x")));
        EXPECT_TRUE(put[0] == '\xC0' || put[0] == '\xC3') << name;
    }
}

TEST_F(ObexServerTest, IrmcObjectsFollowEveryChange)
{
    state.Phonebook().Add("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Smith;John\r\nTEL;CELL:+447700900123\r\nEND:VCARD\r\n");
    state.Phonebook().Add("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Berg;Anna\r\nEND:VCARD\r\n");
    Ask(ConnectPacket("IRMC-SYNC"));
    EXPECT_EQ(ObjectGet("telecom/pb/info.log"), "Total-Records:2\r\nLast-Used-Index:2\r\nMaximum-Records:510\r\n"
                                                "Free-Records:508\r\nDID:5A3Cpb\r\nIEL:0x02\r\nHD:YES\r\n");
    EXPECT_EQ(ObjectGet("telecom/pb/luid/cc.log"), "2");
    EXPECT_EQ(ObjectGet("telecom/pb/luid/1.vcf"), "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Smith;John\r\n"
                                                  "TEL;CELL:+447700900123\r\nX-IRMC-LUID:1\r\nEND:VCARD\r\n");

    // A new record, an update with the expected counter, a hard delete.
    // Each write expects the counter it makes (the current one + 1) or more; less, or none, is refused.
    EXPECT_EQ(static_cast<uint8_t>(IrmcPut("telecom/pb/luid/.vcf", "", "BEGIN:VCARD\r\nEND:VCARD\r\n")[0]), 0xCC);
    EXPECT_EQ(static_cast<uint8_t>(IrmcPut("telecom/pb/luid/.vcf", std::string("\x11\x01\x32", 3),
                                           "BEGIN:VCARD\r\nEND:VCARD\r\n")[0]),
              0xCC);
    const std::string created = IrmcPut("telecom/pb/luid/.vcf", std::string("\x11\x01\x33", 3), "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lee;David\r\nEND:VCARD\r\n");
    EXPECT_EQ(Hex(created), Hex(std::string("\xA0\x00\x0C\x4C\x00\x09\x01\x01\x33\x02\x01\x33", 12)));
    EXPECT_EQ(static_cast<uint8_t>(IrmcPut("telecom/pb/luid/1.vcf", std::string("\x11\x01\x34", 3),
                                           "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Smith;Jon\r\nEND:VCARD\r\n")[0]),
              0xA0);
    const std::string deleted = IrmcPut("telecom/pb/luid/2.vcf", std::string("\x11\x01\x35\x12\x00", 5), "");
    EXPECT_EQ(Hex(deleted), Hex(std::string("\xA0\x00\x0C\x4C\x00\x09\x01\x01\x32\x02\x01\x35", 12)));
    EXPECT_EQ(ObjectGet("telecom/pb/luid/cc.log"), "5");
    EXPECT_EQ(ObjectGet("telecom/pb/luid/2.log"), "SN:351189001234562\r\nDID:5A3Cpb\r\nTotal-Records:2\r\n"
                                                  "Maximum-Records:510\r\nM:3::3\r\nM:4::1\r\nD:5::2\r\n");
    EXPECT_EQ(ObjectGet("telecom/pb/luid/2.vcf"), "<failed C4 00 03 >");
    EXPECT_EQ(static_cast<uint8_t>(IrmcPut("telecom/pb/luid/2.vcf", std::string("\x11\x01\x36\x12\x00", 5), "")[0]),
              0xC4);
    EXPECT_EQ(static_cast<uint8_t>(IrmcPut("telecom/pb/luid/1.vcf", std::string("\x11\x01\x35\x12\x00", 5), "")[0]),
              0xCC);
    EXPECT_EQ(ObjectGet("telecom/pb.vcf"),
              "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Smith;Jon\r\nX-IRMC-LUID:1\r\nEND:VCARD\r\n"
              "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lee;David\r\nX-IRMC-LUID:3\r\nEND:VCARD\r\n");
    EXPECT_EQ(static_cast<uint8_t>(IrmcPut("telecom/pb/info.log", "", "x")[0]), 0xC3);
}

TEST_F(ObexServerTest, ChangeLogOverflowsWhenOldChangesAreGone)
{
    for (size_t i = 0; i < sim::IrmcStore::kLogCapacity + 6; ++i) state.Phonebook().Add("BEGIN:VCARD\r\nEND:VCARD\r\n");
    Ask(ConnectPacket("IRMC-SYNC"));
    const std::string all = ObjectGet("telecom/pb/luid/0.log");
    EXPECT_NE(all.find("\r\n*\r\n"), std::string::npos);
    const std::string recent = ObjectGet("telecom/pb/luid/69.log");
    EXPECT_EQ(recent.find('*'), std::string::npos);
    EXPECT_NE(recent.find("M:70::70\r\n"), std::string::npos);
}

TEST_F(ObexServerTest, FaultOptionsShapeTheIrmcObjects)
{
    options.changeLogOverflow = true;
    options.cardsWithoutLuid = 1;
    state.Phonebook().Add("BEGIN:VCARD\r\nN:A\r\nEND:VCARD\r\n");
    state.Phonebook().Add("BEGIN:VCARD\r\nN:B\r\nEND:VCARD\r\n");
    Ask(ConnectPacket("IRMC-SYNC"));
    EXPECT_EQ(ObjectGet("telecom/pb/luid/2.log"),
              "SN:351189001234562\r\nDID:5A3Cpb\r\nTotal-Records:2\r\nMaximum-Records:510\r\n*\r\n");
    EXPECT_EQ(ObjectGet("telecom/pb.vcf"),
              "BEGIN:VCARD\r\nN:A\r\nEND:VCARD\r\nBEGIN:VCARD\r\nN:B\r\nX-IRMC-LUID:2\r\nEND:VCARD\r\n");
}

// The objects with LUIDs, and info.log with them, are the IRMC-SYNC target's: the default server
// gives the device information and a whole store without LUIDs, and refuses the rest.
TEST_F(ObexServerTest, DefaultServerGivesDeviceInformationButNoLuidObjects)
{
    sim::SeedDefault(state);
    Ask(ConnectPacket(""));
    EXPECT_TRUE(ObjectGet("telecom/devinfo.txt").starts_with("MANU:SONY ERICSSON\r\nMOD:T610\r\n"));
    EXPECT_EQ(ObjectGet("telecom/cal/info.log"), "<failed C3 00 03 >");
    EXPECT_EQ(ObjectGet("telecom/pb/luid/cc.log"), "<failed C3 00 03 >");
    const std::string whole = ObjectGet("telecom/pb.vcf");
    EXPECT_TRUE(whole.starts_with("BEGIN:VCARD")) << whole.substr(0, 40);
    EXPECT_EQ(whole.find("X-IRMC-LUID"), std::string::npos);
    const std::string note = "BEGIN:VNOTE\r\nVERSION:1.1\r\nBODY:Buy milk\r\nEND:VNOTE\r\n";
    const size_t before = state.Notes().Records().size();
    const std::string counter = std::to_string(state.Notes().ChangeCounter() + 1);
    const std::string params = std::string("\x11") + static_cast<char>(counter.size()) + counter;
    EXPECT_EQ(static_cast<uint8_t>(IrmcPut("telecom/nt/luid/.vnt", params, note)[0]), 0xC3);
    EXPECT_EQ(state.Notes().Records().size(), before);
    EXPECT_EQ(static_cast<uint8_t>(Ask(Packet(0x85, std::string("\x02\x00", 2)))[0]), 0xC3);

    // The notes go to IRMC-SYNC.
    server.reset();
    Ask(ConnectPacket("IRMC-SYNC"));
    EXPECT_EQ(static_cast<uint8_t>(IrmcPut("telecom/nt/luid/.vnt", params, note)[0]), 0xA0);
    ASSERT_EQ(state.Notes().Records().size(), before + 1);
    EXPECT_EQ(state.Notes().Records().back().text, note);
}

TEST_F(ObexServerTest, LenientOptionsTakeWhatAStrictPhoneRefuses)
{
    options.acceptStaleChangeCounter = true;
    options.irmcObjectsOnDefaultTarget = true;
    Ask(ConnectPacket(""));
    EXPECT_EQ(static_cast<uint8_t>(IrmcPut("telecom/nt/luid/.vnt", "", "BEGIN:VNOTE\r\nEND:VNOTE\r\n")[0]), 0xA0);
    EXPECT_EQ(ObjectGet("telecom/nt/luid/cc.log"), "1");
}

} // namespace
