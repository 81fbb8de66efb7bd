/*
 * Prints what the info command shows. After connecting, it reads every field in one ReadAll call
 * and prints them either as the JSON that DeviceInfoJson builds or as aligned text lines, one
 * field per line. A failed read exits through ExitWithError with kInfoReadFailed before anything
 * is printed.
 */
#include <cstdio>

#include "cli/Commands.h"
#include "backup/Json.h"
#include "host/CodePage.h"
#include "link/PhoneSession.h"
#include "phoneinfo/InfoReader.h"
#include "phoneinfo/PhoneInfoService.h"

namespace {
const char kHelp[] = "usage: calyxa-cli info [--json]\n"
                     "\n"
                     "The phone's identity, battery, signal, clock, store levels and battery details.\n";

std::string U(const std::string& core) { return GbkToUtf8(core); }
std::string S(const std::string& core) { return ShownText(core); }
} // namespace

int RunInfo(CliContext& context)
{
    if (WantsHelp(context.args, kHelp)) return kExitOk;
    // Only --json may appear, any number of times; any other argument is a usage error.
    for (const std::string& a : context.args)
        if (a != "--json") return UsageError("info: unexpected argument " + a, kHelp);
    if (!ConnectPhone(context)) return kExitFailure;

    auto read = CPhoneInfoService(context.Phone().Link()).ReadAll();
    if (!read) return ExitWithError(read.error(), kInfoReadFailed);
    const InfoPageData& data = *read;
    // A phone tick of zero is taken to mean no clock was read, and the clock line then shows "-".
    const bool hasClock = data.clocks.phoneTick != 0;

    if (context.json) {
        std::printf("%s\n", DeviceInfoJson(data).c_str());
        return kExitOk;
    }

    std::printf("manufacturer:      %s\n", S(data.manufacturer).c_str());
    std::printf("model:             %s\n", S(data.model).c_str());
    std::printf("software:          %s %s\n", S(data.softwareVersion).c_str(), S(data.softwareDate).c_str());
    std::printf("hardware:          %s\n", S(data.hardwareVersion).c_str());
    std::printf("serial number:     %s\n", S(data.serialNumber).c_str());
    std::printf("subscriber:        %s\n", S(data.subscriberIdentity).c_str());
    std::printf("message centre:    %s\n", S(data.messageCentre).c_str());
    std::printf("battery:           status %d, %d%%\n", data.batteryStatus, data.batteryLevel);
    std::printf("signal:            %d\n", data.signalLevel);
    std::printf("clock:             %s\n", hasClock ? ClockText(data.clocks.phoneTime).c_str() : "-");
    std::printf("phonebook:         %d / %d\n", data.phonebookUsed, data.phonebookCapacity);
    std::printf("calendar:          %d / %d\n", data.calendarUsed, data.calendarCapacity);
    std::printf("phone messages:    %d / %d\n", data.phoneMessagesUsed, data.phoneMessagesTotal);
    std::printf("SIM messages:      %d / %d\n", data.simMessagesUsed, data.simMessagesTotal);
    // The details line appears only when they were read, and it prints count values, each after a
    // space.
    if (data.batteryDetailsRead) {
        std::printf("battery details:  ");
        for (size_t i = 0; i < data.batteryDetails.count; ++i) std::printf(" %u", data.batteryDetails[i]);
        std::printf("\n");
    }
    return kExitOk;
}
