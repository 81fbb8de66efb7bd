/*
 * Takes a screenshot through the desktop portal over the D-Bus session bus. It subscribes to the
 * Response signal on the request path it predicts from the bus unique name and a fresh token,
 * calls Screenshot non-interactively, then pumps the bus until the answer arrives or the deadline
 * passes. OnResponse fills an Answer on the caller's stack, passed as userdata. FileUriPath turns
 * the answered URI into a local path.
 */
#include "host/PortalScreenshot.h"

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "host/SdBus.h"

namespace {
struct Answer {
    bool done = false;
    // The default 2 means failure unless a response code is actually read.
    uint32_t response = 2; // 0 success, 1 cancelled by the user, 2 other
    std::string uri;
};

// Request.Response(u response, a{sv} results); results["uri"] is the picture's file URI.
int OnResponse(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    auto* answer = static_cast<Answer*>(userdata);
    // done is set before parsing, so a malformed signal still ends the wait; response keeps 2 if
    // it could not be read.
    answer->done = true;
    if (sd_bus_message_read(m, "u", &answer->response) < 0) return 0;
    if (sd_bus_message_enter_container(m, SD_BUS_TYPE_ARRAY, "{sv}") < 0) return 0;
    while (sd_bus_message_enter_container(m, SD_BUS_TYPE_DICT_ENTRY, "sv") > 0) {
        const char* key = nullptr;
        if (sd_bus_message_read_basic(m, 's', &key) < 0) return 0;
        std::string text;
        bool flag = false;
        uint32_t number = 0;
        char type = 0;
        // Every value is read whatever its type; only a string under "uri" is kept.
        if (!ReadVariant(m, text, flag, number, type)) return 0;
        if (std::string(key) == "uri" && type == 's') answer->uri = text;
        if (sd_bus_message_exit_container(m) < 0) return 0;
    }
    return 0;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

uint64_t NowUs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Monotonic microseconds, so changes to the wall clock do not move the deadline.
    return static_cast<uint64_t>(ts.tv_sec) * 1000000 + static_cast<uint64_t>(ts.tv_nsec) / 1000;
}
} // namespace

std::string FileUriPath(const std::string& uri)
{
    static const std::string kScheme = "file://";
    if (uri.compare(0, kScheme.size(), kScheme) != 0) return {};
    std::string path;
    for (size_t i = kScheme.size(); i < uri.size(); ++i) {
        if (uri[i] == '%' && i + 2 < uri.size() && HexValue(uri[i + 1]) >= 0 && HexValue(uri[i + 2]) >= 0) {
            path += static_cast<char>(HexValue(uri[i + 1]) * 16 + HexValue(uri[i + 2]));
            i += 2;
        } else {
            path += uri[i];
        }
    }
    // Only a local absolute path ("file:///..." or "file://localhost/...").
    if (path.compare(0, 10, "localhost/") == 0) path.erase(0, 9);
    // A "%00" decodes to a NUL, and such a path is refused, as is any path that is not absolute,
    // such as one with a host other than localhost.
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) return {};
    return path;
}

// The portal answers on a request object whose path it derives from our unique name and a token
// of ours; the match is set up before the call so that no answer can come first.
std::string TakePortalScreenshot(int timeoutMs)
{
    SdBus bus = SdBus::Session();
    if (!bus) return {};
    const char* unique = nullptr;
    if (sd_bus_get_unique_name(bus.get(), &unique) < 0 || !unique) return {};
    // The request path uses the unique name without its leading ':' and with dots turned to
    // underscores, e.g. ":1.42" becomes "1_42".
    std::string sender = unique[0] == ':' ? unique + 1 : unique;
    for (char& c : sender)
        if (c == '.') c = '_';
    // The counter keeps tokens distinct between calls within the process; the pid keeps them
    // distinct between processes.
    static std::atomic<unsigned> counter{0};
    char token[48];
    std::snprintf(token, sizeof token, "calyxa%u_%u", static_cast<unsigned>(getpid()), ++counter);
    const std::string handle = "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;

    Answer answer;
    sd_bus_slot* slot = nullptr;
    if (sd_bus_match_signal(bus.get(), &slot, nullptr, handle.c_str(), "org.freedesktop.portal.Request", "Response",
                            OnResponse, &answer) < 0)
        return {};
    SdBusMessage call;
    SdBusError error;
    SdBusMessage reply;
    // The steps are chained with &&, so a failed step skips the rest, called stays false, and the
    // wait loop never runs.
    bool called = sd_bus_message_new_method_call(bus.get(), call.out(), "org.freedesktop.portal.Desktop",
                                                 "/org/freedesktop/portal/desktop",
                                                 "org.freedesktop.portal.Screenshot", "Screenshot") >= 0 &&
                  sd_bus_message_append(call.get(), "sa{sv}", "", 2, "handle_token", "s", token, "interactive", "b",
                                        0) >= 0 &&
                  sd_bus_call(bus.get(), call.get(), static_cast<uint64_t>(timeoutMs) * 1000, error.get(),
                              reply.out()) >= 0;
    // The deadline starts after the call returns, so the whole wait can reach about twice
    // timeoutMs.
    const uint64_t end = NowUs() + static_cast<uint64_t>(timeoutMs) * 1000;
    while (called && !answer.done) {
        const int r = sd_bus_process(bus.get(), nullptr);
        if (r < 0) break;
        // A positive result means a message was processed, so the bus is processed again before
        // any waiting.
        if (r > 0) continue;
        const uint64_t now = NowUs();
        if (now >= end) break;
        if (sd_bus_wait(bus.get(), end - now) < 0) break;
    }
    // Dropping the slot removes the match, so OnResponse cannot later write to the Answer after it
    // goes out of scope.
    sd_bus_slot_unref(slot);
    // Only response 0 counts; cancellation, any other failure and a timeout all answer an empty
    // path.
    if (!answer.done || answer.response != 0) return {};
    return FileUriPath(answer.uri);
}
