// The plain rules of the Bluetooth transport: which channel carries what, and the profile's
// "bluetooth:<address>" entries.
#include <gtest/gtest.h>

#include "TestHost.h"
#include "host/BluetoothAddress.h"
#include "link/BluetoothServices.h"
#include "link/PhoneChannel.h"
#include "phoneinfo/ConnectionDevices.h"

namespace {

// Each case lists the RFCOMM service records a phone offers, followed by the serial, file-transfer
// and IrMC channels expected from them. The cases check that the first record of a class wins and
// that a file-transfer record on the serial's channel adds no file-transfer channel. They also
// check that channels 0 and 31 are skipped while a valid IrMC record still counts, and that an
// empty list gives all zeros.
TEST(BluetoothChannels, ChosenFromTheServicesOffered)
{
    struct Case {
        const char* name;
        std::vector<RfcommService> services;
        BluetoothChannels expected; // serial, file transfer, IrMC
    };
    const Case cases[] = {
        {"T610: serial, dial-up, push, FTP, IrMC",
         {{kSdpDialupNetworking, 1}, {kSdpSerialPort, 2}, {kSdpObjectPush, 10}, {kSdpFileTransfer, 15}, {kSdpIrmcSync, 14}},
         {2, 15, 14}},
        {"dial-up networking only", {{kSdpDialupNetworking, 1}}, {1, 0, 0}},
        {"first record of a class wins", {{kSdpSerialPort, 3}, {kSdpSerialPort, 4}}, {3, 0, 0}},
        {"OBEX on the serial channel is no channel of its own", {{kSdpSerialPort, 5}, {kSdpFileTransfer, 5}}, {5, 0, 0}},
        {"channel out of range", {{kSdpSerialPort, 0}, {kSdpSerialPort, 31}, {kSdpIrmcSync, 7}}, {0, 0, 7}},
        {"nothing", {}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const BluetoothChannels got = ChooseBluetoothChannels(c.services);
        // The fields are compared one by one, each with the case name streamed, so a failure shows
        // which case and which channel went wrong.
        EXPECT_EQ(got.serial, c.expected.serial) << c.name;
        EXPECT_EQ(got.fileTransfer, c.expected.fileTransfer) << c.name;
        EXPECT_EQ(got.irmcSync, c.expected.irmcSync) << c.name;
    }
    // ForTarget picks the channel for an OBEX target. Folder browsing goes to the file-transfer
    // channel (15), and both IrMC sync and the default target go to the IrMC channel (14).
    const BluetoothChannels t610{2, 15, 14};
    EXPECT_EQ(t610.ForTarget(kObexFolderBrowsing), 15);
    EXPECT_EQ(t610.ForTarget(kObexIrmcSync), 14);
    EXPECT_EQ(t610.ForTarget(kObexDefault), 14);
    const BluetoothChannels serialOnly{2, 0, 0};
    // With neither a file-transfer nor an IrMC channel, ForTarget gives 0 rather than falling back
    // to the serial channel number.
    EXPECT_EQ(serialOnly.ForTarget(kObexFolderBrowsing), 0); // AT*EOBEX on the serial channel
}

TEST(BluetoothPort, EntriesReadAndStored)
{
    std::string address;
    // The prefix is matched without regard to case, and the address comes back upper-cased.
    EXPECT_TRUE(ParseBluetoothPort("Bluetooth:00:1a:2b:3c:4d:5e", address));
    EXPECT_EQ(address, "00:1A:2B:3C:4D:5E");
    // Each of these is rejected: no address, five octets, dashes, a non-hex digit, an extra
    // trailing digit, and a device path without the prefix.
    for (const char* bad : {"bluetooth:", "bluetooth:00:1A:2B:3C:4D", "bluetooth:00-1A-2B-3C-4D-5E",
                            "bluetooth:00:1A:2B:3C:4D:5G", "bluetooth:00:1A:2B:3C:4D:5E0", "/dev/rfcomm0"})
        EXPECT_FALSE(ParseBluetoothPort(bad, address)) << bad;

    ScopedTestHost t;
    // The input is URL-encoded (%3A stands for ':'), and portN is stored as COMN under Ports. The
    // result is 1 because only port4's address parses; port5 is skipped.
    EXPECT_EQ(StorePortPaths("port4=bluetooth%3A00%3A1a%3A2b%3A3c%3A4d%3A5e&port5=bluetooth%3Anope"), 1);
    EXPECT_EQ(t.host.GetProfileString("Ports", "COM4", ""), "bluetooth:00:1A:2B:3C:4D:5E");
    // The default comes back, so the rejected entry wrote nothing at all, not even an empty
    // string.
    EXPECT_EQ(t.host.GetProfileString("Ports", "COM5", "unchanged"), "unchanged");
}

} // namespace
