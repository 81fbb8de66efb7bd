#include "phoneinfo/InfoReader.h"

#include "host/Host.h"
#include "link/EnsureConnected.h"
#include "phoneinfo/DeviceInfoReader.h"
#include "shell/CalyxaDoc.h"

namespace {
// Selects the storage and, when that works, reads its counts; the phone keeps it selected.
void ReadStorageUse(CPhoneLink& link, int storage, int& used, int& total)
{
    if (link.SelectMessageStorage(storage)) link.GetMessageStorageUse(used, total);
}
} // namespace

void ReadBasicInfo(CPhoneLink& link, InfoPageData& data)
{
    ReadDeviceInfo(link, data);
    link.GetBatteryCharge(data.batteryStatus, data.batteryLevel);
    int ber = -1;
    link.GetSignalQuality(data.signalLevel, ber);
    ReadStorageUse(link, kStorageSim, data.simMessagesUsed, data.simMessagesTotal);
    ReadStorageUse(link, kStoragePhone, data.phoneMessagesUsed, data.phoneMessagesTotal);
    link.GetServiceCentre(data.messageCentre);
    link.GetImsi(data.subscriberIdentity);
}

void ReadBatteryReport(CPhoneLink& link, InfoPageData& data)
{
    BatteryDetails values{};
    if (link.GetBatteryDetails(values)) {
        data.batteryDetails = values;
        data.batteryDetailsRead = true;
    }
}

void ReadPhoneClock(CPhoneLink& link, InfoClocks& clocks)
{
    SystemTime time;
    int zone = 0;
    if (!link.GetClock(time, zone)) return;
    clocks.phoneTime = time;
    clocks.phoneTick = TheHost().TickCount();
}

int ReadInfoSubPage(unsigned subPage, InfoPageData& data)
{
    if (!EnsureConnected()) {
        data.Reset(subPage);
        return 0;
    }
    SetStatusText("读取手机信息...");
    CPhoneLink& link = TheLink();
    switch (subPage) {
    case 0: ReadBasicInfo(link, data); break;
    case 1: ReadBatteryReport(link, data); break;
    case 2: ReadPhoneClock(link, data.clocks); break;
    default: break;
    }
    SetStatusText(nullptr);
    return 1;
}
