#include "sim/PhoneState.h"
#include "sim/SeedParts.h"

namespace sim {

void SeedDefault(PhoneState& state)
{
    PhoneSettings& s = state.Settings();
    s = PhoneSettings{};
    // A phone on its charger (AT+CBC 1), as its AT*EBCA report says: four values in 10 mV whose
    // sum is the cell's 3.90 V, lithium, the charger's 4.21 V and 350.0 mA, 120.0 mA drawn, 28 and
    // 31 degrees, charging, 80 %.
    s.batteryStatus = 1;
    s.batteryDetails = {97, 98, 97, 98, 1, 421, 3500, 1200, 0, 0, 0, 0, 28, 31, 1,
                        80,  0,   0,   0,   0, 0,   0,    0,    0, 0, 0, 0};
    state.SaveSettings();

    PhoneFileSystem& fs = state.Files();
    fs.MakeFolder("telecom");
    fs.WriteFile("telecom/devinfo.txt", "MANU:SONY ERICSSON\r\n"
                                        "MOD:T610\r\n"
                                        "SW-VERSION:R3C001\r\n"
                                        "SW-DATE:20031120\r\n"
                                        "HW-VERSION:R1A\r\n"
                                        "SN:" + s.imei + "\r\n"
                                        "IRMC-VERSION:1.1\r\n"
                                        "PB-TYPE-TX:VCARD2.1\r\n"
                                        "CAL-TYPE-TX:VCAL1.0\r\n"
                                        "NOTE-TYPE-TX:VNOTE1.1\r\n");
    SeedMedia(state);
    SeedContacts(state);
    SeedMessages(state);
}

} // namespace sim
