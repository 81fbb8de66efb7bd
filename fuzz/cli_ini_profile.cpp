// The profile file as calyxa-cli reads it: any bytes (a damaged or hand-edited file) load without
// reading past the text, and every value written comes back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "cli/IniProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string escaped = CIniProfile::EscapeValue(text);
    if (CIniProfile::UnescapeValue(escaped) != text) std::abort();
    CIniProfile::UnescapeValue(text);

    const int fd = memfd_create("profile", 0);
    if (fd < 0) return 0;
    if (::write(fd, data, size) == static_cast<ssize_t>(size)) {
        CIniProfile profile("/proc/self/fd/" + std::to_string(fd));
        if (profile.Load()) {
            profile.Get("Settings", "Device");
            profile.Get("Ports", "COM3");
            profile.Set("Settings", "Device", text);
            if (profile.Get("Settings", "Device") != text) std::abort();
        }
    }
    ::close(fd);
    return 0;
}
