// The link against the virtual phone over each transport: in-process, a real pseudo-terminal
// (opened by port number through the profile), and the emulated infrared layer.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "TestHost.h"
#include "LinkTestAccess.h"
#include "host/LastError.h"
#include "link/LinkErrors.h"
#include "link/IrdaSocket.h"
#include "link/ObexPacket.h"
#include "link/PhoneLink.h"
#include "link/SerialPort.h"
#include "base/ProgressSink.h"
#include "sim/VirtualPhone.h"

namespace {

// The three ways Connect reaches the virtual phone; INSTANTIATE_TEST_SUITE_P below runs every test
// of the fixture once for each value.
enum class Transport { InProcess, Pty, Infrared };

// Gives the suffix gtest appends to each instantiated test name; Infrared is the default branch,
// so any value other than the first two is named Infrared.
std::string TransportName(Transport t)
{
    switch (t) {
    case Transport::InProcess: return "InProcess";
    case Transport::Pty: return "Pty";
    default: return "Infrared";
    }
}

// A fresh temporary folder, removed at the end.
struct TempFolder {
    std::string path;
    TempFolder()
    {
        // mkdtemp rewrites the XXXXXX suffix of this writable array in place, so the finished name
        // is copied into path before the array goes out of scope.
        char name[] = "/tmp/calyxa-link-sim-XXXXXX";
        path = mkdtemp(name);
    }
    // Removes the folder and everything the test left inside it.
    ~TempFolder() { std::filesystem::remove_all(path); }
};

// Parameterised by transport. Members are built in declaration order, so the folders exist before
// Connect creates the phone, and are destroyed in reverse order.
class VirtualPhoneLink : public ::testing::TestWithParam<Transport> {
protected:
    ScopedTestHost t;
    // state holds the virtual phone's storage, irda is the folder the infrared emulation is
    // pointed at, and local receives files fetched from the phone.
    TempFolder state, irda, local;
    sim::PhoneOptions options;
    std::unique_ptr<sim::VirtualPhone> phone;
    CPhoneLink link;

    // SetUp runs before any Connect call, so the virtual phone's infrared emulation and the link
    // both read the same folder from CALYXA_IRDA_DIR.
    void SetUp() override { setenv("CALYXA_IRDA_DIR", irda.path.c_str(), 1); }
    void TearDown() override
    {
        // The link lets go of its channel before phone.reset destroys the other end; the variable
        // is cleared so the next test does not inherit this folder.
        link.Disconnect();
        phone.reset();
        unsetenv("CALYXA_IRDA_DIR");
    }

    // Builds a new phone from the current options on every call, so a test sets options first;
    // calling it again replaces the previous phone.
    bool Connect()
    {
        phone = std::make_unique<sim::VirtualPhone>(state.path, options, sim::Seed::Default);
        switch (GetParam()) {
        case Transport::InProcess:
            // In-process: the link gets a serial port wrapped around the phone's own end, with no
            // device path involved.
            return link.Connect(std::make_unique<CSerialPort>(phone->OpenInProcess()));
        case Transport::Pty: {
            const std::string path = phone->OpenPty();
            // The pseudo-terminal path is stored under the profile key COM5, so the link's lookup
            // of port number 5 on the next line finds it.
            t.host.profile["Ports"]["COM5"] = path;
            return link.Connect(kTransportSerial, 5, 1200);
        }
        default:
            // The phone must be in range before the link searches for a device; && keeps Connect
            // from running when placing fails.
            return phone->PlaceInRange(0x1234) && link.Connect(kTransportInfrared, 0, 0);
        }
    }
    // Collects the raw bytes of every non-OBEX request the phone has received, in order, so checks
    // compare whole command lines including the trailing carriage return.
    std::vector<std::string> AtSummaries() const
    {
        std::vector<std::string> out;
        for (const auto& r : phone->Received())
            if (r.kind != sim::ReceivedRequest::Kind::Obex) out.push_back(r.bytes);
        return out;
    }
    // True when any received AT request equals line exactly; a partial match does not count.
    bool Sent(const std::string& line) const
    {
        const auto lines = AtSummaries();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_P(VirtualPhoneLink, ConnectsWithEchoOffAndEveryServiceAnswers)
{
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(Sent("ATE0\r"));
    EXPECT_TRUE(link.IsAlive());
    // Edits the phone's stored settings directly; the stored battery level of 105 is expected to
    // come back from GetBatteryCharge as 100.
    phone->WithState([](sim::PhoneState& s) {
        s.Settings().batteryLevel = 105;
        s.Settings().batteryDetails[0] = 380;
        s.Settings().batteryDetails[26] = 7;
    });

    int a = 0, b = 0;
    ASSERT_TRUE(link.GetBatteryCharge(a, b));
    EXPECT_EQ(b, 100);
    ASSERT_TRUE(link.GetSignalQuality(a, b));
    EXPECT_EQ(a, 19);
    EXPECT_EQ(b, 99);
    ASSERT_TRUE(link.SelectMessageStorage(kStoragePhone));
    ASSERT_TRUE(link.GetMessageStorageUse(a, b));
    EXPECT_GT(b, 0);
    std::string text;
    ASSERT_TRUE(link.GetServiceCentre(text));
    EXPECT_EQ(text, "+8613800100500");
    ASSERT_TRUE(link.GetImsi(text));
    EXPECT_EQ(text, "460001234567890");
    ASSERT_TRUE(link.GetDateFormat(a, b));
    EXPECT_EQ(b, 1);

    // A T610 keeps no time zone: none is read, and the time goes back without one.
    SystemTime clock;
    int zone = 1;
    bool hasZone = true;
    // zone and hasZone start at values GetClock must overwrite, so the checks below show that the
    // call set them.
    ASSERT_TRUE(link.GetClock(clock, zone, &hasZone));
    EXPECT_EQ(zone, 0);
    EXPECT_FALSE(hasZone);
    EXPECT_GE(clock.wYear, 2000);
    clock.wYear = 2004;
    clock.wMonth = 5;
    clock.wDay = 6;
    // hasZone is false from the read above, so the new time is written without a zone.
    ASSERT_TRUE(link.SetClock(clock, 1, zone, hasZone));
    SystemTime again;
    ASSERT_TRUE(link.GetClock(again, zone));
    EXPECT_EQ(again.wYear, 2004);
    EXPECT_EQ(again.wDay, 6);

    // Value-initialised, so entries the phone does not fill stay zero.
    BatteryDetails details{};
    ASSERT_TRUE(link.GetBatteryDetails(details));
    EXPECT_EQ(details[0], 380u);
    EXPECT_EQ(details[26], 7u);
    // The battery details are expected to be fetched with this exact command.
    EXPECT_TRUE(Sent("AT*EBCA=0\r"));

    // Store a message, find it in the listing, send it, delete it.
    std::vector<uint8_t> pdu = {0x00, 0x11, 0x00, 0x0B, 0x91, 0x31, 0x58, 0x81, 0x27, 0x64, 0xF8,
                                0x00, 0x00, 0xAA, 0x02, 0xC8, 0x34};
    // -1 marks index and reference as not yet set by the link.
    long index = -1, reference = -1;
    // A message to send has no place in phone memory, only in the SIM.
    EXPECT_FALSE(link.WriteMessagePdu(pdu.data(), pdu.size(), 2, index));
    // The refusal is reported through GetLastError rather than only the false result.
    EXPECT_EQ(GetLastError(), kErrorPhoneRefused);
    ASSERT_TRUE(link.SelectMessageStorage(kStorageSim));
    ASSERT_TRUE(link.WriteMessagePdu(pdu.data(), pdu.size(), 2, index));
    // The length in the command is 16 for the 17 bytes passed, and the second value is the 2 given
    // to WriteMessagePdu.
    EXPECT_TRUE(Sent("AT+CMGW=16,2\r"));
    ASSERT_TRUE(link.ListMessages(4));
    unsigned listed = 0, status = 0;
    bool found = false;
    while (link.NextListedMessage(listed, status, text)) found |= static_cast<long>(listed) == index;
    EXPECT_TRUE(found);
    ASSERT_TRUE(link.SendStoredMessage(static_cast<unsigned>(index), reference));
    ASSERT_TRUE(link.SendMessagePdu(pdu.data(), pdu.size(), reference));
    // Sending the PDU directly is expected to carry the same length, 16, as the stored write.
    EXPECT_TRUE(Sent("AT+CMGS=16\r"));
    EXPECT_TRUE(link.DeleteMessage(static_cast<unsigned>(index)));
}

TEST_P(VirtualPhoneLink, ErrorAnswerAndDroppedLine)
{
    // Any request containing +CBC is answered with an error, and the failed GetBatteryCharge sets
    // a to -1.
    options.errorCommands = {"+CBC"};
    options.dropLineAfterRequests = 6;
    ASSERT_TRUE(Connect());
    int a = 0, b = 0;
    EXPECT_FALSE(link.GetBatteryCharge(a, b));
    EXPECT_EQ(a, -1);
    // IsAlive is called at most six times and stops as soon as the link notices the line has gone,
    // so the test does not depend on how many requests Connect used.
    for (int i = 0; i < 6 && link.IsConnected(); ++i) link.IsAlive();
    EXPECT_FALSE(link.IsConnected());
}

// Returns nonzero to go on while done is below cancelAfter and zero to stop once done reaches it;
// with cancelAfter 0 the first report already stops.
class Canceller : public CProgressSink {
public:
    uint32_t cancelAfter = 0;
    int OnProgress(uint32_t done, uint32_t) override { return done < cancelAfter; }
};

// Deterministic test bytes. i*131 alone repeats every 256 bytes, and the i/977 term shifts it over
// long buffers; for i = 1000, 131000 + 1 = 131001, and 131001 & 0xFF = 185.
std::string Pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + i / 977) & 0xFF);
    return s;
}

TEST_P(VirtualPhoneLink, FilesRoundTrip)
{
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(link.OpenObex(kObexFolderBrowsing));
    // The chunk size is read from the link's channel through the test access, so the sizes below
    // hit exactly one chunk and one byte past it.
    const uint32_t chunk = LinkTestAccess::Channel(link)->ChunkSize();
    ASSERT_GT(chunk, 0u);

    ASSERT_TRUE(link.SetFolder("/Pictures", false));
    std::vector<CPhoneFileEntry> entries;
    ASSERT_TRUE(link.ListFolder(entries));
    bool chinese = false;
    // The name must belong to a plain file (folder 0) with a non-zero size.
    for (const auto& e : entries) chinese |= e.name == "海滩.jpg" && e.folder == 0 && e.size > 0;
    EXPECT_TRUE(chinese);
    EXPECT_FALSE(link.SetFolder("/NoSuchFolder", false));
    ASSERT_TRUE(link.SetFolder("/Other/Deeper", true));
    ASSERT_TRUE(link.SetFolder("/Other", false));

    // Sizes cover an empty file, exactly one chunk, one byte more than a chunk, and 1 MiB (1 << 20
    // = 1048576 bytes).
    for (size_t size : {size_t(0), size_t(chunk), size_t(chunk) + 1, size_t(1) << 20}) {
        SCOPED_TRACE(size);
        const std::string data = Pattern(size);
        // The size in the name keeps the four files distinct, which gives the count of five
        // checked after the loop.
        const std::string name = "文件" + std::to_string(size) + ".bin";
        ASSERT_TRUE(link.PutData(name, reinterpret_cast<const uint8_t*>(data.data()), static_cast<uint32_t>(size)));
        const std::string path = local.path + "/copy.bin";
        // Every size is fetched into the same local path, so each pass overwrites the previous
        // copy.
        ASSERT_TRUE(link.GetFile(name, path));
        std::ifstream in(path, std::ios::binary);
        const std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(back == data);
    }
    ASSERT_TRUE(link.ListFolder(entries));
    EXPECT_EQ(entries.size(), 5u); // Deeper and the four files
    bool listed = false;
    for (const auto& e : entries) listed |= e.name == "文件1048576.bin" && e.size == (1 << 20);
    EXPECT_TRUE(listed);

    // PutFile stores a local file under its own name.
    const std::string localFile = local.path + "/photo.jpg";
    // The temporary stream is flushed and closed at the end of this statement, before PutFile
    // reads the file.
    std::ofstream(localFile, std::ios::binary) << Pattern(3000);
    ASSERT_TRUE(link.PutFile(localFile));
    std::string text;
    // The file is stored under photo.jpg, the last part of the local path.
    ASSERT_TRUE(link.GetText("photo.jpg", text));

    ASSERT_TRUE(link.DeletePhoneFile("photo.jpg"));
    EXPECT_FALSE(link.GetText("photo.jpg", text));
    ASSERT_TRUE(link.CloseObex());
    // After CloseObex, the link must answer an ordinary AT probe again.
    EXPECT_TRUE(link.IsAlive()); // back in AT mode
}

TEST_P(VirtualPhoneLink, CancelledTransferLeavesAWorkingPhone)
{
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(link.OpenObex(kObexFolderBrowsing));
    const std::string data = Pattern(200000);
    Canceller sink;
    // 200000 bytes with a stop at 50000 makes the put end partway through the object.
    sink.cancelAfter = 50000;
    {
        // The sink is attached only inside these braces; the small put that follows runs without
        // it and must succeed, which shows the session survived the cancel.
        CPhoneLink::ProgressScope scope(link, &sink);
        EXPECT_FALSE(link.PutData("big.bin", reinterpret_cast<const uint8_t*>(data.data()), 200000));
        EXPECT_EQ(GetLastError(), kErrorCancelled);
    }
    ASSERT_TRUE(link.PutData("small.bin", reinterpret_cast<const uint8_t*>(data.data()), 10));

    // big.bin is stored whole without the sink, so the GetFile below has a file long enough to
    // cancel.
    ASSERT_TRUE(link.PutData("big.bin", reinterpret_cast<const uint8_t*>(data.data()), 200000));
    {
        CPhoneLink::ProgressScope scope(link, &sink);
        EXPECT_FALSE(link.GetFile("big.bin", local.path + "/big.bin"));
        EXPECT_EQ(GetLastError(), kErrorCancelled);
    }
    std::string text;
    ASSERT_TRUE(link.GetText("small.bin", text));
    ASSERT_TRUE(link.CloseObex());
}

// Says stop once the phone has taken more OBEX packets than it answers: only while the link waits
// for an answer that will never come.
class StopWhenSilent : public CProgressSink {
public:
    const sim::VirtualPhone* phone = nullptr;
    // How many OBEX requests the phone answers before falling silent; the test sets it from
    // options.silentAfterObexRequests.
    long answered = 0;
    int askedWhileSilent = 0;
    // Recounts the OBEX requests received on every report; while they do not exceed answered, the
    // transfer goes on, otherwise the call is counted and stop is returned.
    int OnProgress(uint32_t, uint32_t) override
    {
        long packets = 0;
        for (const auto& r : phone->Received()) packets += r.kind == sim::ReceivedRequest::Kind::Obex;
        if (packets <= answered) return 1;
        ++askedWhileSilent;
        return 0;
    }
};

// A phone that falls silent in the middle of a transfer: the stop of the progress sink ends the
// wait for the answer with the cancel's error, rather than the two-minute time-out.
// The sink of a transfer is attached to the link for the scope's life, over a line opened again
// inside it as well, and nothing reports to it once the scope ends.
TEST_P(VirtualPhoneLink, ProgressScopeFollowsTheLinkUntilItEnds)
{
    struct Counter : CProgressSink {
        int calls = 0;
        int OnProgress(uint32_t, uint32_t) override
        {
            ++calls;
            return 1;
        }
    } sink;
    const std::string data = Pattern(3000);
    ASSERT_TRUE(Connect());
    {
        CPhoneLink::ProgressScope scope(link, &sink);
        // The line is closed and opened again while the scope lives, so the sink must follow the
        // new connection.
        link.Disconnect();
        ASSERT_TRUE(Connect());
        ASSERT_TRUE(link.OpenObex(kObexFolderBrowsing));
        ASSERT_TRUE(link.PutData("seen.bin", reinterpret_cast<const uint8_t*>(data.data()), 3000));
        EXPECT_GT(sink.calls, 0);
    }
    // Once the scope has ended, a further transfer must leave the call count unchanged.
    const int calls = sink.calls;
    ASSERT_TRUE(link.PutData("unseen.bin", reinterpret_cast<const uint8_t*>(data.data()), 3000));
    EXPECT_EQ(sink.calls, calls);
    ASSERT_TRUE(link.CloseObex());
}

// A folder step up keeps the session's idea of where it stands: a relative step afterwards goes
// down from the parent.
TEST_P(VirtualPhoneLink, FolderStepUpKeepsThePlace)
{
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(link.OpenObex(kObexFolderBrowsing));
    ASSERT_TRUE(link.SetFolder("/Other/Deeper", true));
    // Two steps up from /Other/Deeper reach the root, so the relative Pictures below resolves to
    // /Pictures.
    ASSERT_TRUE(link.UpFolder());
    ASSERT_TRUE(link.UpFolder());
    ASSERT_TRUE(link.SetFolder("Pictures", false));
    std::vector<CPhoneFileEntry> entries;
    ASSERT_TRUE(link.ListFolder(entries));
    bool picture = false;
    for (const auto& e : entries) picture |= e.name == "海滩.jpg";
    EXPECT_TRUE(picture);
    ASSERT_TRUE(link.CloseObex());
}

TEST_P(VirtualPhoneLink, TransferStoppedWhileThePhoneIsSilentEndsCancelled)
{
    const std::string data = Pattern(5000); // five packets of a 1,024-byte phone
    options.silentAfterObexRequests = 3;     // CONNECT and the object's first two packets
    // Each pass starts from a disconnected link and a new phone, so the phone's request counts and
    // silence begin from zero for both directions.
    for (const bool download : {true, false}) {
        SCOPED_TRACE(download ? "GET" : "PUT");
        link.Disconnect();
        phone.reset();
        ASSERT_TRUE(Connect());
        // The file is written straight into the phone's storage so the GET pass has something to
        // fetch.
        phone->WithState([&](sim::PhoneState& s) { return s.Files().WriteFile("big.bin", data); });
        ASSERT_TRUE(link.OpenObex(kObexFolderBrowsing));
        StopWhenSilent sink;
        sink.phone = phone.get();
        // answered equals the silence threshold, so the sink stops only once a request has gone
        // unanswered.
        sink.answered = options.silentAfterObexRequests;
        bool ok = true;
        {
            CPhoneLink::ProgressScope scope(link, &sink);
            // Cleared so the error checked below can only come from this transfer.
            SetLastError(0);
            ok = download ? link.GetFile("big.bin", local.path + "/big.bin")
                          : link.PutData("new.bin", reinterpret_cast<const uint8_t*>(data.data()), 5000);
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(GetLastError(), kErrorCancelled);
        // Exactly one call while silent: the link ends the wait at the first stop rather than
        // asking again.
        EXPECT_EQ(sink.askedWhileSilent, 1);
    }
}

TEST_P(VirtualPhoneLink, DeviceInformationFromTheDefaultServer)
{
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(link.OpenObex(kObexDefault));
    std::string text, value;
    ASSERT_TRUE(link.GetText("telecom/devinfo.txt", text));
    ASSERT_TRUE(link.CloseObex());
    // FindKeyValue is static and searches the fetched text for the value of the given key.
    EXPECT_TRUE(CPhoneLink::FindKeyValue(text, "MANU", value));
    EXPECT_EQ(value, "SONY ERICSSON");
    EXPECT_TRUE(CPhoneLink::FindKeyValue(text, "SN", value));
    EXPECT_FALSE(value.empty());
}

TEST_P(VirtualPhoneLink, SilentPhoneTimesOutAndIsDisconnected)
{
    options.silentAfterRequests = 4; // the probe, echo off, numbered errors on, the signal
    ASSERT_TRUE(Connect());
    int a = 0, b = 0;
    EXPECT_TRUE(link.GetSignalQuality(a, b));
    // The probe gets no answer, the wait times out, and the link is expected to disconnect itself.
    EXPECT_FALSE(link.IsAlive());
    EXPECT_EQ(GetLastError(), kErrorTimeout);
    EXPECT_FALSE(link.IsConnected());
}

INSTANTIATE_TEST_SUITE_P(Link, VirtualPhoneLink,
                         ::testing::Values(Transport::InProcess, Transport::Pty, Transport::Infrared),
                         [](const auto& info) { return TransportName(info.param); });

TEST(IrdaSocket, TwoStreamsToTheFirstDeviceInRange)
{
    TempFolder irda, state1, state2;
    setenv("CALYXA_IRDA_DIR", irda.path.c_str(), 1);
    // The variable is set before either phone is built, so both share the one infrared folder.
    sim::VirtualPhone second(state2.path, {}, sim::Seed::Default);
    sim::VirtualPhone first(state1.path, {}, sim::Seed::Default);
    second.WithState([](sim::PhoneState& s) { s.Settings().imsi = "2"; });
    first.WithState([](sim::PhoneState& s) { s.Settings().imsi = "1"; });
    // The phone placed later with 0x10 is the one the link reaches below, so the order of placing
    // does not decide which phone answers.
    ASSERT_TRUE(second.PlaceInRange(0x20));
    ASSERT_TRUE(first.PlaceInRange(0x10));
    {
        CPhoneLink link;
        ASSERT_TRUE(link.Connect(kTransportInfrared, 0, 0));
        std::string imsi;
        ASSERT_TRUE(link.GetImsi(imsi));
        EXPECT_EQ(imsi, "1");
        // The cast holds because the link was connected over infrared; the test access exposes its
        // channel.
        ASSERT_TRUE(static_cast<CIrdaSocket*>(LinkTestAccess::Channel(link))->HasObexStream());
    }
    unsetenv("CALYXA_IRDA_DIR");
}

} // namespace
