#include "phoneinfo/DeviceInfoReader.h"

#include "link/IrmcAccess.h"

namespace {
// telecom/devinfo.txt is "KEY:value" lines, e.g. "MANU:SONY ERICSSON\r\nMOD:T610\r\n...".
void ReadIdentity(CPhoneLink& link, InfoPageData& data)
{
    std::string text;
    if (!link.GetText("telecom/devinfo.txt", text)) return;
    // A key the text does not carry leaves its field empty.
    CPhoneLink::FindKeyValue(text, "MANU", data.manufacturer);
    CPhoneLink::FindKeyValue(text, "MOD", data.model);
    CPhoneLink::FindKeyValue(text, "SW-VERSION", data.softwareVersion);
    CPhoneLink::FindKeyValue(text, "SW-DATE", data.softwareDate);
    CPhoneLink::FindKeyValue(text, "HW-VERSION", data.hardwareVersion);
    CPhoneLink::FindKeyValue(text, "SN", data.serialNumber);
}
} // namespace

void ReadDeviceInfo(CPhoneLink& link, InfoPageData& data)
{
    if (!link.OpenObex(kObexDefault)) return;
    ReadIdentity(link, data);
    int free = 0;
    ReadStoreInfo(link, kIrmcPhonebook, data.phonebookUsed, data.phonebookCapacity, free);
    ReadStoreInfo(link, kIrmcCalendar, data.calendarUsed, data.calendarCapacity, free);
    link.CloseObex();
}
