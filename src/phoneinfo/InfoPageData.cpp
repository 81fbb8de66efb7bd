/*
 * Puts the fields that one sub-page's read fills back to their not-read values.
 */
#include "phoneinfo/InfoPageData.h"

void InfoPageData::Reset(unsigned subPage)
{
    switch (subPage) {
    case 0:
        phonebookUsed = phonebookCapacity = calendarUsed = calendarCapacity = 0;
        phoneMessagesUsed = phoneMessagesTotal = simMessagesUsed = simMessagesTotal = 0;
        // -1 marks "not read"; BatteryText and SignalText then give empty texts.
        signalLevel = batteryStatus = batteryLevel = -1;
        break;
    case 1:
        batteryDetailsRead = false;
        batteryDetails = BatteryDetails{};
        break;
    case 2:
        // With both ticks at 0, neither clock runs and HasData reports the time sub-page as
        // unread.
        clocks.internetTick = clocks.phoneTick = 0;
        break;
    default:
        break;
    }
}
