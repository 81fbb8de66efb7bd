/*
 * Turns the "&"-separated fields of the connection-device form into one port number, with 0
 * standing for no device.
 */
#include "phoneinfo/DeviceSetting.h"
#include "base/AtoL.h"

#include <strings.h>

namespace {
bool NameIs(const std::string& name, const char* wanted) { return strcasecmp(name.c_str(), wanted) == 0; }
} // namespace

int ParseDeviceSetting(const FormData& form)
{
    long result = 0;
    size_t start = 0;
    // "<=" lets the last field, which ends at form.size() with no "&", be read; start then passes
    // the end and the loop stops.
    while (start <= form.size()) {
        size_t end = form.find('&', start);
        if (end == std::string::npos) end = form.size();
        const std::string field = form.substr(start, end - start);
        start = end + 1;
        const size_t eq = field.find('=');
        if (eq == std::string::npos) continue;
        const std::string name = field.substr(0, eq);
        const std::string value = field.substr(eq + 1);
        // A COM field counts only after a nonzero device field: with "COM=COM5&device=1" the port
        // is never read and the result is 1.
        if (NameIs(name, "device")) {
            result = AtoL(value);
            // device=0 ends the scan, so a later COM field cannot supply a port.
            if (result == 0) break;
        } else if (NameIs(name, "COM") && result != 0) {
            // "COM4": the number after the port name's first three characters
            result = value.size() > 3 ? AtoL(value.c_str() + 3) : 0;
        }
    }
    return static_cast<int>(result);
}
