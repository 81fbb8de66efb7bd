/*
 * Wraps sd-bus connections, messages and errors so each is released when its owner goes. System
 * and Session open a fresh bus on each call, and move assignment and the destructor flush and
 * close whatever bus is held. IsNoService tells an absent service apart from a real refusal, and
 * ReadVariant decodes one variant of a reply.
 */
#include "host/SdBus.h"

#include <cstring>

SdBus SdBus::System()
{
    SdBus bus;
    // A failed open leaves the handle null, so operator bool reports no bus; callers must test it
    // before get().
    if (sd_bus_open_system(&bus.m_bus) < 0) bus.m_bus = nullptr;
    return bus;
}

SdBus SdBus::Session()
{
    SdBus bus;
    if (sd_bus_open_user(&bus.m_bus) < 0) bus.m_bus = nullptr;
    return bus;
}

SdBus& SdBus::operator=(SdBus&& other) noexcept
{
    if (this != &other) {
        // The bus already held is flushed and released before the other one is taken over, so its
        // queued messages go out and it is not leaked.
        if (m_bus) sd_bus_flush_close_unref(m_bus);
        m_bus = other.m_bus;
        other.m_bus = nullptr;
    }
    return *this;
}

SdBus::~SdBus()
{
    if (m_bus) sd_bus_flush_close_unref(m_bus);
}

bool SdBusError::IsNoService() const
{
    static const char* const kNames[] = {
        "org.freedesktop.DBus.Error.ServiceUnknown", "org.freedesktop.DBus.Error.NameHasNoOwner",
        "org.freedesktop.DBus.Error.UnknownObject", "org.freedesktop.DBus.Error.UnknownMethod",
        "org.freedesktop.DBus.Error.UnknownInterface", "org.freedesktop.DBus.Error.NoServer",
        "org.freedesktop.DBus.Error.Disconnected", "org.freedesktop.DBus.Error.FileNotFound",
        "org.freedesktop.systemd1.NoSuchUnit",
    };
    if (!m_error.name) return false;
    for (const char* name : kNames)
        if (std::strcmp(m_error.name, name) == 0) return true;
    return false;
}

bool ReadVariant(sd_bus_message* m, std::string& text, bool& flag, uint32_t& number, char& type)
{
    const char* contents = nullptr;
    char kind = 0;
    if (sd_bus_message_peek_type(m, &kind, &contents) < 0 || kind != SD_BUS_TYPE_VARIANT || !contents) return false;
    // Only a one-character signature counts as a basic type; a compound one such as "as" gives
    // type 0 and is skipped whole.
    type = contents[1] == '\0' ? contents[0] : 0;
    if (type != 's' && type != 'o' && type != 'b' && type != 'u') {
        type = 0;
        return sd_bus_message_skip(m, "v") >= 0;
    }
    if (sd_bus_message_enter_container(m, SD_BUS_TYPE_VARIANT, contents) < 0) return false;
    int r = 0;
    if (type == 's' || type == 'o') {
        const char* s = nullptr;
        r = sd_bus_message_read_basic(m, type, &s);
        if (r >= 0) text = s ? s : "";
    } else if (type == 'b') {
        int b = 0;
        r = sd_bus_message_read_basic(m, 'b', &b);
        flag = b != 0;
    } else {
        r = sd_bus_message_read_basic(m, 'u', &number);
    }
    return r >= 0 && sd_bus_message_exit_container(m) >= 0;
}
