#pragma once
// What the information page knows about the phone, sub-page by sub-page. Readers fill it on the
// page task thread; the value query reads it on the user-interface thread afterwards.
#include <cstdint>
#include <string>

#include "host/SystemTime.h"
#include "phoneinfo/InfoValueText.h"

constexpr int kPhonebookCapacity = 512;
constexpr int kCalendarCapacity = 380;

// The time sub-page's clocks: each runs on from the moment it was obtained (tick 0: none).
struct InfoClocks {
    SystemTime internetTime; // local time
    SystemTime phoneTime;
    uint32_t internetTick = 0;
    uint32_t phoneTick = 0;
};

struct InfoPageData {
    // sub-page 0
    std::string manufacturer;
    std::string model;
    std::string softwareDate;
    std::string softwareVersion;
    std::string hardwareVersion;
    std::string serialNumber;
    std::string subscriberIdentity;
    std::string messageCentre;
    int signalLevel = -1;
    int batteryStatus = -1;
    int batteryLevel = -1;
    // sub-page 1
    bool batteryDetailsRead = false;
    BatteryDetails batteryDetails{};
    // sub-page 2
    InfoClocks clocks;
    // sub-page 0, stores
    int phonebookUsed = 0, phonebookCapacity = 0;
    int calendarUsed = 0, calendarCapacity = 0;
    int phoneMessagesUsed = 0, phoneMessagesTotal = 0;
    int simMessagesUsed = 0, simMessagesTotal = 0;

    // Clears what a read of the sub-page fills; identity texts of sub-page 0 stay.
    void Reset(unsigned subPage);
};
