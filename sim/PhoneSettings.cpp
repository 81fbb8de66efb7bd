/*
 * Turns the settings into "key=value" lines and back, with the battery details joined by commas on
 * one line.
 */
#include "sim/PhoneSettings.h"

#include <cstdlib>
#include <sstream>

namespace sim {

std::string PhoneSettings::ToText() const
{
    std::ostringstream out;
    out << "manufacturer=" << manufacturer << "\n"
        << "model-code=" << modelCode << "\n"
        << "revision=" << revision << "\n"
        << "imei=" << imei << "\n"
        << "imsi=" << imsi << "\n"
        << "service-centre=" << serviceCentre << "\n"
        << "service-centre-type=" << serviceCentreType << "\n"
        << "clock-offset=" << clockOffset << "\n"
        << "time-zone=" << timeZone << "\n"
        << "date-format=" << dateFormat << "\n"
        << "date-format-year=" << dateFormatYear << "\n"
        << "battery-status=" << batteryStatus << "\n"
        << "battery-level=" << batteryLevel << "\n"
        << "signal-rssi=" << signalRssi << "\n"
        << "signal-ber=" << signalBer << "\n"
        << "battery-details=";
    // Only the first item has no leading comma, so the 27 values come out as "0,0,...,0" with no
    // trailing separator.
    for (size_t i = 0; i < batteryDetails.size(); ++i) out << (i ? "," : "") << batteryDetails[i];
    out << "\n";
    return out.str();
}

void PhoneSettings::FromText(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    // Lines split on '\n' only, so a stray '\r' stays at the end of a value.
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        // Everything after the first '=' is the value, so a value may itself hold '='.
        const std::string value = line.substr(eq + 1);
        // Every value is parsed as a number up front. Text with no leading digits yields 0, and
        // the int fields take the value cast down.
        const long long n = std::strtoll(value.c_str(), nullptr, 10);
        const int i = static_cast<int>(n);
        // Keys that do not appear leave their fields as they were, so a partial file keeps the
        // current or default values.
        if (key == "manufacturer") manufacturer = value;
        else if (key == "model-code") modelCode = value;
        else if (key == "revision") revision = value;
        else if (key == "imei") imei = value;
        else if (key == "imsi") imsi = value;
        else if (key == "service-centre") serviceCentre = value;
        else if (key == "service-centre-type") serviceCentreType = i;
        else if (key == "clock-offset") clockOffset = n;
        else if (key == "time-zone") timeZone = i;
        else if (key == "date-format") dateFormat = i;
        else if (key == "date-format-year") dateFormatYear = i;
        else if (key == "battery-status") batteryStatus = i;
        else if (key == "battery-level") batteryLevel = i;
        else if (key == "signal-rssi") signalRssi = i;
        else if (key == "signal-ber") signalBer = i;
        else if (key == "battery-details") {
            std::istringstream values(value);
            std::string item;
            // At most 27 items are read. With fewer items the remaining entries stay unchanged,
            // and extra items are ignored.
            for (size_t k = 0; k < batteryDetails.size() && std::getline(values, item, ','); ++k)
                batteryDetails[k] = static_cast<uint32_t>(std::strtoul(item.c_str(), nullptr, 10));
        }
    }
}

} // namespace sim
