#pragma once
// A private D-Bus daemon for one test, standing in for both the system and the session bus
// (DBUS_SYSTEM_BUS_ADDRESS and DBUS_SESSION_BUS_ADDRESS point at it while it lives), with
// python3-dbusmock services on it: the templates bluez5, timedated, notification_daemon, and our
// own mock of the screenshot portal (tests/support/dbusmock/portal_screenshot.py).
#include <string>
#include <sys/types.h>
#include <vector>

class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool Ok() const { return !m_address.empty(); }
    const std::string& Address() const { return m_address; }

    // Starts a dbusmock template (a name of dbusmock's, or a path to a template file) with JSON
    // parameters, and waits until its bus name is owned.
    bool StartTemplate(const std::string& templ, const std::string& busName, const std::string& parameters = "");
    // Stops the mock that owns busName (the service goes away).
    void StopTemplate(const std::string& busName);
    // dbus-send --print-reply on this bus with these arguments; answers its output ("" and false on
    // failure).
    bool Send(const std::vector<std::string>& args, std::string* output = nullptr);
    // The calls a mock object received (org.freedesktop.DBus.Mock.GetCalls), as dbus-send prints them.
    std::string Calls(const std::string& busName, const std::string& path);

    static std::string PortalTemplate();

private:
    bool WaitForName(const std::string& busName, bool owned);

    std::string m_address;
    std::string m_configPath;
    pid_t m_daemon = -1;
    struct Mock {
        std::string name;
        pid_t pid;
    };
    std::vector<Mock> m_mocks;
    std::string m_oldSystem, m_oldSession;
    bool m_hadSystem = false, m_hadSession = false;
};
