#include "host/DesktopNotification.h"

#include "host/SdBus.h"

namespace {
constexpr uint64_t kCallTimeoutUs = 5ull * 1000 * 1000;
}

// Notify(s app_name, u replaces_id, s app_icon, s summary, s body, as actions, a{sv} hints,
// i expire_timeout) -> u id; -1 lets the server choose how long it stays.
uint32_t SendDesktopNotification(const std::string& summary, const std::string& body, const std::string& icon)
{
    SdBus bus = SdBus::Session();
    if (!bus) return 0;
    SdBusMessage call;
    if (sd_bus_message_new_method_call(bus.get(), call.out(), "org.freedesktop.Notifications",
                                       "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "Notify") < 0)
        return 0;
    if (sd_bus_message_append(call.get(), "susssasa{sv}i", "Calyxa", 0u, icon.c_str(), summary.c_str(), body.c_str(),
                              0, 0, -1) < 0)
        return 0;
    SdBusError error;
    SdBusMessage reply;
    if (sd_bus_call(bus.get(), call.get(), kCallTimeoutUs, error.get(), reply.out()) < 0) return 0;
    uint32_t id = 0;
    if (sd_bus_message_read(reply.get(), "u", &id) < 0) return 0;
    return id;
}
