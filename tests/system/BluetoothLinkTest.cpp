// The Bluetooth transport end to end against the virtual phone's channel sockets, with only the
// SDP query and the RFCOMM connection swapped: BlueZ runs on a private bus, the profile names the
// phone as "bluetooth:<address>", and the information page, a phonebook synchronisation and a
// file upload go over the phone's own OBEX channels with no mode switch on the AT channel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BluezMock.h"
#include "filemanager/Transfers.h"
#include "host/BluetoothErrors.h"
#include "host/LastError.h"
#include "link/BluetoothChannel.h"
#include "LinkTestAccess.h"
#include "link/PhoneSession.h"
#include "phonebook/SyncFixture.h"
#include "phoneinfo/InfoPage.h"

namespace {
namespace fs = std::filesystem;

const Contact kAnna{"Anna", "13900000001", "", ""};
const Contact kBo{"Bo", "13900000002", "bo@example.cn", ""};

// What the phone heard on its AT channel and on OBEX.
struct Heard {
    int eobex = 0;
    std::vector<std::string> obex;
};
Heard HeardBy(const sim::VirtualPhone& phone)
{
    Heard h;
    for (const sim::ReceivedRequest& r : phone.Received()) {
        if (r.kind == sim::ReceivedRequest::Kind::At && r.bytes.find("AT*EOBEX") != std::string::npos) ++h.eobex;
        if (r.kind == sim::ReceivedRequest::Kind::Obex) h.obex.push_back(r.summary);
    }
    return h;
}

bool Contains(const std::vector<std::string>& list, const std::string& part)
{
    for (const std::string& s : list)
        if (s.find(part) != std::string::npos) return true;
    return false;
}

// The phonebook fixture with the phone reached over Bluetooth through the profile.
class BluetoothTest : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        m_channels = t.host.tempFolder + "/bt";
        t.host.WriteProfileString("Ports", "COM3", std::string("bluetooth:") + kPhoneAddress);
        ASSERT_TRUE(bluez.PairedPhone());
    }
    void TearDown() override
    {
        SyncTest::TearDown();
    }

    void StartBluetoothPhone(bool obexChannels = true, sim::Seed seed = sim::Seed::Default)
    {
        session.Link().Disconnect();
        phone = std::make_unique<sim::VirtualPhone>(m_folder, sim::PhoneOptions{}, seed);
        ASSERT_TRUE(phone->ServeBluetooth(m_channels, obexChannels));
        UsePhoneChannels(session.Link(), *phone->Bluetooth(), m_channels);
    }

    BluezMock bluez;
    std::string m_channels;
};

TEST_F(BluetoothTest, InformationPageOverTheIrmcChannel)
{
    StartBluetoothPhone();
    CInfoPage page(session);
    page.ResetData();
    EXPECT_EQ(page.HandleLink("connect", ""), 1);
    EXPECT_TRUE(t.host.boxes.empty());
    ASSERT_NE(dynamic_cast<CBluetoothChannel*>(LinkTestAccess::Channel(session.Link())), nullptr);
    EXPECT_EQ(static_cast<CBluetoothChannel*>(LinkTestAccess::Channel(session.Link()))->Channels().irmcSync, 14);
    Variant v;
    page.GetValue(0, 0, v);
    EXPECT_EQ(v.AsText(), "SONY ERICSSON");
    page.GetValue(0, 8, v); // the phonebook's size comes from devinfo.txt over OBEX
    EXPECT_NE(v.AsText().find("/512"), std::string::npos);
    const Heard heard = HeardBy(*phone);
    EXPECT_EQ(heard.eobex, 0);
    EXPECT_TRUE(Contains(heard.obex, "devinfo.txt"));
}

TEST_F(BluetoothTest, PhonebookSynchronisationOverTheIrmcChannel)
{
    StartBluetoothPhone(true, sim::Seed::Empty);
    PhoneAdd(kAnna);
    SeedStore("pb.dat", {kBo});
    OpenPage();
    ASSERT_EQ(Check(), 1);
    ASSERT_EQ(Pairs(), (std::vector<std::string>{"Bo|-", "-|Anna"}));
    EXPECT_EQ(page->HandleLink("menu=3", Tick({0})), 0); // 同步到手机
    EXPECT_EQ(page->HandleLink("menu=2", Tick({0})), 0); // 同步到本地
    EXPECT_TRUE(page->Pairs().empty());
    const auto cards = PhoneCards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[1].Name, "Bo");
    EXPECT_EQ(ReadStore("pb.dat").size(), 2u);
    const Heard heard = HeardBy(*phone);
    EXPECT_EQ(heard.eobex, 0);
    EXPECT_TRUE(Contains(heard.obex, "telecom/pb"));
}

TEST_F(BluetoothTest, FileUploadOverTheFileTransferChannel)
{
    StartBluetoothPhone();
    const std::string file = t.host.tempFolder + "/sunrise.jpg";
    std::ofstream(file, std::ios::binary) << std::string(3000, '\xA5');
    phone->ClearReceived();
    ASSERT_TRUE(UploadFiles(session, std::string("/Pictures"), {file}, HostQuestions()));
    const fs::path root = phone->WithState([](sim::PhoneState& s) { return fs::path(s.Files().Root()); });
    EXPECT_EQ(fs::file_size(root / "Pictures" / "sunrise.jpg"), 3000u);
    const Heard heard = HeardBy(*phone);
    EXPECT_EQ(heard.eobex, 0);
    EXPECT_TRUE(Contains(heard.obex, "PUT"));
    // the AT channel is still in AT mode
    EXPECT_TRUE(session.Link().IsAlive());
}

TEST_F(BluetoothTest, WithoutObexChannelsTheSerialChannelSwitches)
{
    StartBluetoothPhone(false);
    const std::string file = t.host.tempFolder + "/a.txt";
    std::ofstream(file) << "hello";
    ASSERT_TRUE(UploadFiles(session, std::string("/Pictures"), {file}, HostQuestions()));
    EXPECT_GE(HeardBy(*phone).eobex, 1);
    EXPECT_TRUE(session.Link().IsAlive());
}

// Each reason a connection fails, from BlueZ's state or the phone's silence, in the user's words.
TEST_F(BluetoothTest, EachFailureWorded)
{
    StartBluetoothPhone();
    struct Case {
        const char* name;
        std::string port;
        std::function<bool()> before;
        uint32_t error;
        const char* words;
    };
    const Case cases[] = {
        {"not paired", "bluetooth:00:0E:07:99:99:99", [] { return true; }, kErrorBluetoothNotPaired, "尚未与这台电脑配对"},
        {"out of reach", "bluetooth:00:0E:07:11:11:11",
         [&] { return bluez.AddDevice("00:0E:07:11:11:11", "far") && bluez.Pair("00:0E:07:11:11:11"); },
         kErrorBluetoothOutOfReach, "找不到手机"},
        {"off", std::string("bluetooth:") + kPhoneAddress, [&] { return bluez.PowerOff(); }, kErrorBluetoothOff,
         "蓝牙已关闭"},
        {"no adapter", std::string("bluetooth:") + kPhoneAddress,
         [&] { return bluez.Mock("RemoveAdapterWithDevices", {"string:hci0"}); }, kErrorBluetoothNoAdapter,
         "找不到蓝牙适配器"},
    };
    for (const Case& c : cases) {
        session.Link().Disconnect();
        t.host.boxes.clear();
        ASSERT_TRUE(c.before()) << c.name;
        t.host.WriteProfileString("Ports", "COM3", c.port);
        EXPECT_FALSE(session.EnsureConnected()) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
        ASSERT_EQ(t.host.boxes.size(), 1u) << c.name;
        EXPECT_NE(t.host.boxes[0].text.find(c.words), std::string::npos) << c.name << ": " << t.host.boxes[0].text;
    }
}

} // namespace
