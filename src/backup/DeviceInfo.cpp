/*
 * Builds the device.json object from the info page's data with JsonWriter, converting every core
 * text to UTF-8 on the way; ClockText gives the phone's clock as a fixed-width date and time.
 */
#include "backup/DeviceInfo.h"

#include <cstdio>

#include "backup/Json.h"
#include "host/CodePage.h"

namespace {
std::string U(const std::string& core) { return GbkToUtf8(core); }
} // namespace

std::string ClockText(const SystemTime& t)
{
    char buf[32];
    // Each field is zero-padded to its width, so the text sorts as a date.
    std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    return buf;
}

std::string DeviceInfoJson(const InfoPageData& data)
{
    // A zero phone tick means the clock was never read, and the clock is then written as null.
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
    // Each store is a two-number array: the entries used, then the capacity or total.
    j.Key("stores").BeginObject();
    j.Key("phonebook").BeginArray().Number(data.phonebookUsed).Number(data.phonebookCapacity).EndArray();
    j.Key("calendar").BeginArray().Number(data.calendarUsed).Number(data.calendarCapacity).EndArray();
    j.Key("phoneMessages").BeginArray().Number(data.phoneMessagesUsed).Number(data.phoneMessagesTotal).EndArray();
    j.Key("simMessages").BeginArray().Number(data.simMessagesUsed).Number(data.simMessagesTotal).EndArray();
    j.EndObject();
    j.Key("batteryDetails");
    // Details never read are null, which differs from the empty array given by a read that
    // returned no values.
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
