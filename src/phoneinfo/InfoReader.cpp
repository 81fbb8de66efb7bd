#include "phoneinfo/InfoReader.h"

#include "host/Host.h"
#include "phoneinfo/DeviceInfoReader.h"
#include "phoneinfo/InfoValueText.h"

namespace {
// Selects the storage and, when that works, reads its counts; the phone keeps it selected.
void ReadStorageUse(CPhoneLink& link, int storage, int& used, int& total, CLineWatch& watch)
{
    if (watch([&] { return link.SelectMessageStorage(storage); }))
        watch([&] { return link.GetMessageStorageUse(used, total); });
}
} // namespace

// The model is named from the phone's model code where it is one of the family; another code is
// shown as it is when the device information named no model.
void ReadModel(CPhoneLink& link, InfoPageData& data, CLineWatch& watch)
{
    std::string code;
    if (!watch([&] { return link.GetModelCode(code); })) return;
    const std::string name = ModelNameFromCode(code);
    if (!name.empty()) data.model = name;
    else if (data.model.empty()) data.model = code;
}

void ReadBasicInfo(CPhoneLink& link, InfoPageData& data, CLineWatch& watch, bool withDeviceInfo)
{
    if (withDeviceInfo) ReadDeviceInfo(link, data, watch);
    ReadModel(link, data, watch);
    watch([&] { return link.GetBatteryCharge(data.batteryStatus, data.batteryLevel); });
    int ber = -1;
    watch([&] { return link.GetSignalQuality(data.signalLevel, ber); });
    ReadStorageUse(link, kStorageSim, data.simMessagesUsed, data.simMessagesTotal, watch);
    ReadStorageUse(link, kStoragePhone, data.phoneMessagesUsed, data.phoneMessagesTotal, watch);
    watch([&] { return link.GetServiceCentre(data.messageCentre); });
    watch([&] { return link.GetImsi(data.subscriberIdentity); });
}

void ReadBatteryReport(CPhoneLink& link, InfoPageData& data, CLineWatch& watch)
{
    BatteryDetails values{};
    if (watch([&] { return link.GetBatteryDetails(values); })) {
        data.batteryDetails = values;
        data.batteryDetailsRead = true;
    }
}

void ReadPhoneClock(CPhoneLink& link, InfoClocks& clocks, CLineWatch& watch)
{
    SystemTime time;
    int zone = 0;
    if (!watch([&] { return link.GetClock(time, zone); })) return;
    clocks.phoneTime = time;
    clocks.phoneTick = TheHost().TickCount();
}
