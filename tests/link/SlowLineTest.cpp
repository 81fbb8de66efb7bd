// The link on lines that are slow, laggy or fall silent, and with a phone that takes only the
// smallest OBEX packet, against the virtual phone in-process.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "TestHost.h"
#include "LinkTestAccess.h"
#include "host/LastError.h"
#include "link/LinkErrors.h"
#include "link/PhoneLink.h"
#include "link/SerialPort.h"
#include "base/ProgressSink.h"
#include "sim/VirtualPhone.h"

namespace {

struct TempFolder {
    std::string path;
    TempFolder()
    {
        char name[] = "/tmp/calyxa-slow-line-XXXXXX";
        path = mkdtemp(name);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

std::string Pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + i / 977) & 0xFF);
    return s;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A line of 960 bytes a second that waits a second before each answer: infrared at 9,600 baud
// behind a Bluetooth link that pauses.
sim::PhoneOptions SlowLaggyLine()
{
    sim::PhoneOptions o;
    o.bytesPerSecond = 960;
    o.latencyMs = 1000;
    return o;
}

class Cancelling : public CProgressSink {
public:
    uint32_t cancelAfter = 0;
    int OnProgress(uint32_t done, uint32_t) override { return done < cancelAfter; }
};

class SlowLine : public testing::Test {
protected:
    ScopedTestHost t;
    TempFolder state, local;
    std::unique_ptr<sim::VirtualPhone> phone;
    CPhoneLink link;

    void TearDown() override
    {
        link.Disconnect();
        phone.reset();
    }
    bool Connect(const sim::PhoneOptions& options)
    {
        phone = std::make_unique<sim::VirtualPhone>(state.path, options, sim::Seed::Default);
        return link.Connect(std::make_unique<CSerialPort>(phone->OpenInProcess()));
    }
    void PlaceFile(const std::string& path, const std::string& bytes)
    {
        phone->WithState([&](sim::PhoneState& s) {
            s.Files().MakeFolder(path.substr(0, path.rfind('/')));
            return s.Files().WriteFile(path, bytes);
        });
    }
};

TEST_F(SlowLine, FileDownloadCompletesOnASlowLaggyLine)
{
    ASSERT_TRUE(Connect(SlowLaggyLine()));
    const std::string data = Pattern(3000); // three packets of a 1,024-byte phone
    PlaceFile("Other/slow.bin", data);
    ASSERT_TRUE(link.OpenObex(kObexFolderBrowsing));
    ASSERT_TRUE(link.SetFolder("/Other", false));
    const std::string path = local.path + "/slow.bin";
    ASSERT_TRUE(link.GetFile("slow.bin", path));
    EXPECT_TRUE(ReadAll(path) == data);
    ASSERT_TRUE(link.CloseObex());
    EXPECT_TRUE(link.IsAlive());
}

TEST_F(SlowLine, ProbeWaitsOutTheTurnaroundAndKeepsAnswersInStep)
{
    // A probe that gave up before the answer came would take the late "OK" for the next command's.
    ASSERT_TRUE(Connect(SlowLaggyLine()));
    std::string imsi, centre;
    ASSERT_TRUE(link.GetImsi(imsi));
    EXPECT_EQ(imsi, "460001234567890");
    ASSERT_TRUE(link.GetServiceCentre(centre));
    EXPECT_EQ(centre, "+8613800100500");
    int probes = 0;
    for (const auto& r : phone->Received()) probes += r.bytes == "AT\r";
    EXPECT_EQ(probes, 1);
}

TEST_F(SlowLine, DownloadFailsWithTheTimeOutWhenTheLineFallsSilentMidAnswer)
{
    // What the phone sends before the file (the probe, ATE0, AT*EOBEX, CONNECT and two SETPATH
    // answers) is well under 200 bytes: the line goes quiet inside the file's first packet.
    sim::PhoneOptions options = SlowLaggyLine();
    options.silentAfterSentBytes = 700;
    ASSERT_TRUE(Connect(options));
    PlaceFile("Other/cut.bin", Pattern(3000));
    ASSERT_TRUE(link.OpenObex(kObexFolderBrowsing));
    ASSERT_TRUE(link.SetFolder("/Other", false));
    EXPECT_FALSE(link.GetFile("cut.bin", local.path + "/cut.bin"));
    EXPECT_EQ(GetLastError(), kErrorTimeout);
}

// Every OBEX operation with a phone that takes packets of 255 bytes, the OBEX minimum.
TEST_F(SlowLine, EveryObexOperationWorksWithTheSmallestPackets)
{
    sim::PhoneOptions options;
    options.obexMaxPacket = 255;
    ASSERT_TRUE(Connect(options));
    ASSERT_TRUE(link.OpenObex(kObexFolderBrowsing));
    EXPECT_EQ(LinkTestAccess::Channel(link)->PeerMaxPacket(), 255u);
    EXPECT_EQ(LinkTestAccess::Channel(link)->ChunkSize(), 249u);

    ASSERT_TRUE(link.SetFolder("/Other/Small", true)); // SETPATH, creating
    ASSERT_TRUE(link.SetFolder("/Other", false));
    // A long name leaves little room in the first packet; an empty object; one and more packets.
    const std::string longName = std::string(90, 'n') + ".bin";
    for (const auto& [name, size] : std::vector<std::pair<std::string, size_t>>{
             {"empty.bin", 0}, {"one.bin", 200}, {"many.bin", 5000}, {longName, 700}}) {
        SCOPED_TRACE(name);
        const std::string data = Pattern(size);
        ASSERT_TRUE(link.PutData(name, reinterpret_cast<const uint8_t*>(data.data()), static_cast<uint32_t>(size)));
        const std::string path = local.path + "/back.bin";
        ASSERT_TRUE(link.GetFile(name, path)); // GET
        EXPECT_TRUE(ReadAll(path) == data);
    }
    const std::string localFile = local.path + "/photo.jpg";
    std::ofstream(localFile, std::ios::binary) << Pattern(1000);
    ASSERT_TRUE(link.PutFile(localFile)); // PUT from a file, with its time header
    std::string text;
    ASSERT_TRUE(link.GetText("photo.jpg", text));
    std::vector<CPhoneFileEntry> entries;
    ASSERT_TRUE(link.ListFolder(entries)); // a listing longer than a packet
    size_t ours = 0;
    for (const auto& e : entries) ours += e.name == longName || e.name == "many.bin" || e.name == "photo.jpg";
    EXPECT_EQ(ours, 3u);
    ASSERT_TRUE(link.DeletePhoneFile("photo.jpg")); // PUT without a body
    EXPECT_FALSE(link.GetText("photo.jpg", text));

    // Cancelled both ways (ABORT), and the phone still answers afterwards.
    const std::string big = Pattern(3000);
    Cancelling sink;
    sink.cancelAfter = 1000;
    {
        CPhoneLink::ProgressScope scope(link, &sink);
        EXPECT_FALSE(link.PutData("big.bin", reinterpret_cast<const uint8_t*>(big.data()), 3000));
        EXPECT_EQ(GetLastError(), kErrorCancelled);
        EXPECT_FALSE(link.GetFile("many.bin", local.path + "/part.bin"));
        EXPECT_EQ(GetLastError(), kErrorCancelled);
    }
    ASSERT_TRUE(link.GetText("one.bin", text));
    ASSERT_TRUE(link.CloseObex()); // DISCONNECT

    // No packet went out longer than the phone takes.
    for (const auto& r : phone->Received())
        if (r.kind == sim::ReceivedRequest::Kind::Obex) EXPECT_LE(r.bytes.size(), 255u) << r.summary;

    // The default server over the same small packets.
    ASSERT_TRUE(link.OpenObex(kObexDefault));
    ASSERT_TRUE(link.GetText("telecom/devinfo.txt", text));
    std::string model;
    EXPECT_TRUE(CPhoneLink::FindKeyValue(text, "MOD", model));
    ASSERT_TRUE(link.CloseObex());
}

TEST_F(SlowLine, HeadersThatDoNotFitThePacketFailTheStore)
{
    sim::PhoneOptions options;
    options.obexMaxPacket = 255;
    ASSERT_TRUE(Connect(options));
    ASSERT_TRUE(link.OpenObex(kObexFolderBrowsing));
    const std::string name(130, 'x'); // 262 bytes of name header alone
    const uint8_t byte = 1;
    EXPECT_FALSE(link.PutData(name, &byte, 1));
    EXPECT_EQ(GetLastError(), kErrorInvalidData);
    EXPECT_TRUE(link.CloseObex()); // nothing went out: the line is still in step
}

} // namespace
