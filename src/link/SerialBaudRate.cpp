/*
 * Reads the rate and flow control from the profile's Settings section. A stored rate not in the
 * list (14400, say) falls back to 115,200, and any nonzero FlowControl means on.
 */
#include "link/SerialBaudRate.h"

#include "host/Host.h"

bool IsSupportedBaudRate(int baud)
{
    switch (baud) {
    case 300: case 1200: case 2400: case 4800: case 9600: case 19200: case 38400: case 57600:
    case 115200: case 230400: case 460800: return true;
    default: return false;
    }
}

int ConfiguredBaudRate()
{
    const int baud = TheHost().GetProfileInt("Settings", "BaudRate", kDefaultBaudRate);
    return IsSupportedBaudRate(baud) ? baud : kDefaultBaudRate;
}

bool ConfiguredFlowControl() { return TheHost().GetProfileInt("Settings", "FlowControl", 1) != 0; }
