#include <cstdio>

#include "cli/Commands.h"
#include "cli/Json.h"
#include "host/CodePage.h"
#include "link/EnsureConnected.h"
#include "phoneinfo/InfoReader.h"

namespace {
const char kHelp[] = "usage: calyxa-cli info [--json]\n"
                     "\n"
                     "The phone's identity, battery, signal, clock, store levels and battery details.\n";

std::string U(const std::string& core) { return GbkToUtf8(core); }

std::string ClockText(const SystemTime& t)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    return buf;
}
} // namespace

bool ReadPhoneInformation(InfoPageData& data)
{
    CPhoneLink& link = TheLink();
    CLineWatch watch;
    ReadBasicInfo(link, data, watch);
    ReadBatteryReport(link, data, watch);
    ReadPhoneClock(link, data.clocks, watch);
    if (watch.LineFailed()) {
        PrintError(kInfoReadFailed);
        return false;
    }
    if (data.manufacturer.empty() && data.model.empty()) {
        std::fprintf(stderr, "calyxa-cli: the phone did not answer\n");
        return false;
    }
    return true;
}

std::string DeviceInfoJson(const InfoPageData& data)
{
    const bool hasClock = data.clocks.phoneTick != 0;
    JsonWriter j;
    j.BeginObject();
    j.Key("manufacturer").Text(U(data.manufacturer)).Key("model").Text(U(data.model));
    j.Key("softwareVersion").Text(U(data.softwareVersion)).Key("softwareDate").Text(U(data.softwareDate));
    j.Key("hardwareVersion").Text(U(data.hardwareVersion)).Key("serialNumber").Text(U(data.serialNumber));
    j.Key("subscriberIdentity").Text(U(data.subscriberIdentity)).Key("messageCentre").Text(U(data.messageCentre));
    j.Key("batteryStatus").Number(data.batteryStatus).Key("batteryLevel").Number(data.batteryLevel);
    j.Key("signalLevel").Number(data.signalLevel);
    j.Key("clock");
    if (hasClock) j.Text(ClockText(data.clocks.phoneTime));
    else j.Null();
    j.Key("stores").BeginObject();
    j.Key("phonebook").BeginArray().Number(data.phonebookUsed).Number(data.phonebookCapacity).EndArray();
    j.Key("calendar").BeginArray().Number(data.calendarUsed).Number(data.calendarCapacity).EndArray();
    j.Key("phoneMessages").BeginArray().Number(data.phoneMessagesUsed).Number(data.phoneMessagesTotal).EndArray();
    j.Key("simMessages").BeginArray().Number(data.simMessagesUsed).Number(data.simMessagesTotal).EndArray();
    j.EndObject();
    j.Key("batteryDetails");
    if (data.batteryDetailsRead) {
        j.BeginArray();
        // The values the phone sent: 27, 16 or 14 of them.
        for (size_t i = 0; i < data.batteryDetails.count; ++i) j.Number(data.batteryDetails[i]);
        j.EndArray();
    } else {
        j.Null();
    }
    j.EndObject();
    return j.Result();
}

int RunInfo(CliContext& context)
{
    if (WantsHelp(context.args, kHelp)) return kExitOk;
    for (const std::string& a : context.args)
        if (a != "--json") return UsageError("info: unexpected argument " + a, kHelp);
    if (!ConnectPhone()) return kExitFailure;

    InfoPageData data;
    if (!ReadPhoneInformation(data)) return kExitFailure;
    const bool hasClock = data.clocks.phoneTick != 0;

    if (context.json) {
        std::printf("%s\n", DeviceInfoJson(data).c_str());
        return kExitOk;
    }

    std::printf("manufacturer:      %s\n", U(data.manufacturer).c_str());
    std::printf("model:             %s\n", U(data.model).c_str());
    std::printf("software:          %s %s\n", U(data.softwareVersion).c_str(), U(data.softwareDate).c_str());
    std::printf("hardware:          %s\n", U(data.hardwareVersion).c_str());
    std::printf("serial number:     %s\n", U(data.serialNumber).c_str());
    std::printf("subscriber:        %s\n", U(data.subscriberIdentity).c_str());
    std::printf("message centre:    %s\n", U(data.messageCentre).c_str());
    std::printf("battery:           status %d, %d%%\n", data.batteryStatus, data.batteryLevel);
    std::printf("signal:            %d\n", data.signalLevel);
    std::printf("clock:             %s\n", hasClock ? ClockText(data.clocks.phoneTime).c_str() : "-");
    std::printf("phonebook:         %d / %d\n", data.phonebookUsed, data.phonebookCapacity);
    std::printf("calendar:          %d / %d\n", data.calendarUsed, data.calendarCapacity);
    std::printf("phone messages:    %d / %d\n", data.phoneMessagesUsed, data.phoneMessagesTotal);
    std::printf("SIM messages:      %d / %d\n", data.simMessagesUsed, data.simMessagesTotal);
    if (data.batteryDetailsRead) {
        std::printf("battery details:  ");
        for (size_t i = 0; i < data.batteryDetails.count; ++i) std::printf(" %u", data.batteryDetails[i]);
        std::printf("\n");
    }
    return kExitOk;
}
