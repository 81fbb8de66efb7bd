#include "phoneinfo/DeviceInfoReader.h"

#include "link/IrmcAccess.h"

namespace {
// telecom/devinfo.txt is "KEY:value" lines, e.g. "MANU:SONY ERICSSON\r\nMOD:T610\r\n...".
void ReadIdentity(CPhoneLink& link, InfoPageData& data, CLineWatch& watch)
{
    std::string text;
    if (!watch([&] { return link.GetText("telecom/devinfo.txt", text); })) return;
    // A key the text does not carry leaves its field empty.
    CPhoneLink::FindKeyValue(text, "MANU", data.manufacturer);
    CPhoneLink::FindKeyValue(text, "MOD", data.model);
    CPhoneLink::FindKeyValue(text, "SW-VERSION", data.softwareVersion);
    CPhoneLink::FindKeyValue(text, "SW-DATE", data.softwareDate);
    CPhoneLink::FindKeyValue(text, "HW-VERSION", data.hardwareVersion);
    CPhoneLink::FindKeyValue(text, "SN", data.serialNumber);
}
} // namespace

void ReadDeviceInfo(CPhoneLink& link, InfoPageData& data, CLineWatch& watch)
{
    // The store information logs are IrMC objects of the IRMC-SYNC target, which serves the device
    // information as well.
    if (!watch([&] { return link.OpenObex(kObexIrmcSync); })) return;
    ReadIdentity(link, data, watch);
    int free = 0;
    watch([&] { return ReadStoreInfo(link, kIrmcPhonebook, data.phonebookUsed, data.phonebookCapacity, free); });
    watch([&] { return ReadStoreInfo(link, kIrmcCalendar, data.calendarUsed, data.calendarCapacity, free); });
    // A line that failed is not asked to leave OBEX: the next connect starts afresh.
    if (!watch.LineFailed()) link.CloseObex();
}
