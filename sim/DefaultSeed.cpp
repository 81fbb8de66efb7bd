#include "sim/PhoneState.h"
#include "sim/SeedParts.h"

namespace sim {

void SeedDefault(PhoneState& state)
{
    PhoneSettings& s = state.Settings();
    s = PhoneSettings{};
    // AT*EBCA: cell voltages in 10 mV, lithium, charge and temperatures of a phone on its charger.
    s.batteryDetails = {380, 382, 379, 381, 1, 421, 3500, 1200, 0, 0, 0, 0, 28, 31, 1,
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
