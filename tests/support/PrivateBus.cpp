/*
 * Gives tests their own D-Bus: the constructor writes a permissive bus configuration to a
 * temporary file, starts dbus-daemon on it, reads the address the daemon prints and points both
 * the system and session bus variables of this process there. StartTemplate runs python-dbusmock
 * templates on that bus and waits until their bus name is owned, and StopTemplate waits until it
 * is released. Send and Calls drive dbus-send against the same address. The destructor stops the
 * mocks, then the daemon, removes the configuration and puts the saved variables back.
 */
#include "PrivateBus.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "host/SdBus.h"

extern char** environ;

namespace {
// A session-type bus on a socket under /tmp with EXTERNAL authentication, whose default policy
// lets every client send anywhere, own any name and eavesdrop.
constexpr const char kConfig[] =
    "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
    "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>\n"
    "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
    "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
// How long a mock may take to come up (python starts slowly on a busy machine).
constexpr auto kStartLimit = std::chrono::seconds(30);

// Runs argv with its standard output on stdoutFd (and its chatter on standard error dropped).
pid_t Spawn(const std::vector<std::string>& argv, int stdoutFd)
{
    // The file actions run in the child only: fd 1 becomes stdoutFd when one is given, and fd 2 is
    // opened on /dev/null.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    // posix_spawnp leaves the argument strings unchanged, so the const_cast is only there to fit
    // its char* array; argv must outlive the call.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp searches PATH for args[0]; any failure is reported as pid -1.
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void Stop(pid_t pid)
{
    // Guards kill, since a pid of 0 or -1 would signal the whole process group or every process.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    // waitpid blocks until the child has exited and reaps it, so no zombie outlives the bus.
    waitpid(pid, &status, 0);
}

// Records whether the variable existed apart from its value, so RestoreEnv can tell an unset
// variable from an empty one.
void SaveEnv(const char* name, std::string& old, bool& had)
{
    const char* v = std::getenv(name);
    had = v != nullptr;
    if (v) old = v;
}

void RestoreEnv(const char* name, const std::string& old, bool had)
{
    if (had) setenv(name, old.c_str(), 1);
    else unsetenv(name);
}
} // namespace

PrivateBus::PrivateBus()
{
    // The suffix length 5 keeps ".conf" in place while mkstemps fills in the six Xs.
    char path[] = "/tmp/calyxa-bus-XXXXXX.conf";
    const int cfd = mkstemps(path, 5);
    // Each early return leaves the address empty and the environment untouched.
    if (cfd < 0) return;
    // sizeof minus one leaves out the literal's closing NUL.
    if (write(cfd, kConfig, sizeof kConfig - 1) < 0) {
        close(cfd);
        return;
    }
    close(cfd);
    m_configPath = path;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
    // With --print-address=1 the daemon writes its address to fd 1, which Spawn made the pipe's
    // write end.
    m_daemon = Spawn({"dbus-daemon", "--config-file=" + m_configPath, "--nofork", "--print-address=1"}, pipeFds[1]);
    // The parent closes its write end so the read below sees end of file if the daemon exits
    // without printing a line.
    close(pipeFds[1]);
    std::string address;
    char c;
    while (m_daemon > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n') address += c;
    close(pipeFds[0]);
    if (address.empty()) return;
    // The old values are saved before being overwritten, and only once an address has been read.
    SaveEnv("DBUS_SYSTEM_BUS_ADDRESS", m_oldSystem, m_hadSystem);
    SaveEnv("DBUS_SESSION_BUS_ADDRESS", m_oldSession, m_hadSession);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    m_address = address;
}

PrivateBus::~PrivateBus()
{
    // Mocks stop in reverse order of starting, and all of them before the daemon they are
    // connected to.
    for (auto it = m_mocks.rbegin(); it != m_mocks.rend(); ++it) Stop(it->pid);
    Stop(m_daemon);
    if (!m_configPath.empty()) unlink(m_configPath.c_str());
    // The environment was saved and changed only after an address was read; putting it back is
    // tied to Ok().
    if (Ok()) {
        RestoreEnv("DBUS_SYSTEM_BUS_ADDRESS", m_oldSystem, m_hadSystem);
        RestoreEnv("DBUS_SESSION_BUS_ADDRESS", m_oldSession, m_hadSession);
    }
}

std::string PrivateBus::PortalTemplate() { return CALYXA_SOURCE_DIR "/tests/support/dbusmock/portal_screenshot.py"; }

// The mock's standard output goes to /dev/null. It is recorded in m_mocks before the wait, so the
// destructor still stops it if its name never appears; the result is whether the name came up
// within kStartLimit.
bool PrivateBus::StartTemplate(const std::string& templ, const std::string& busName, const std::string& parameters)
{
    if (!Ok()) return false;
    // busName is not passed to dbusmock; the template decides which name it takes, and busName
    // only says what to wait for.
    std::vector<std::string> argv{"/usr/bin/python3", "-m", "dbusmock", "--template", templ};
    if (!parameters.empty()) {
        argv.push_back("--parameters");
        argv.push_back(parameters);
    }
    const int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = Spawn(argv, devnull);
    if (devnull >= 0) close(devnull);
    if (pid <= 0) return false;
    m_mocks.push_back({busName, pid});
    return WaitForName(busName, true);
}

void PrivateBus::StopTemplate(const std::string& busName)
{
    // Only the first mock with that name is stopped; erase invalidates the iterator, which is why
    // the loop returns at once. An unknown name does nothing.
    for (auto it = m_mocks.begin(); it != m_mocks.end(); ++it) {
        if (it->name != busName) continue;
        Stop(it->pid);
        m_mocks.erase(it);
        WaitForName(busName, false);
        return;
    }
}

// Polls NameHasOwner every 50 ms for up to kStartLimit; `owned` picks whether to wait for the name
// to appear or to disappear, and a failed call simply counts as not yet.
bool PrivateBus::WaitForName(const std::string& busName, bool owned)
{
    SdBus bus = SdBus::Session();
    if (!bus) return false;
    const auto end = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < end) {
        SdBusError error;
        SdBusMessage reply;
        int has = 0;
        if (sd_bus_call_method(bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "NameHasOwner", error.get(), reply.out(), "s", busName.c_str()) >= 0 &&
            sd_bus_message_read(reply.get(), "b", &has) >= 0 && (has != 0) == owned)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool PrivateBus::Send(const std::vector<std::string>& args, std::string* output)
{
    // The bus is named by m_address explicitly instead of through the environment.
    std::vector<std::string> argv{"dbus-send", "--bus=" + m_address, "--print-reply"};
    argv.insert(argv.end(), args.begin(), args.end());
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    const pid_t pid = Spawn(argv, pipeFds[1]);
    close(pipeFds[1]);
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    // If the spawn failed the pipe is already closed on both write ends, so the read loop above
    // ended at once.
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return false;
    // The output is handed back even when dbus-send exits with an error; only exit status 0 counts
    // as success.
    if (output) *output = text;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string PrivateBus::Calls(const std::string& busName, const std::string& path)
{
    std::string out;
    // The printed reply text of GetCalls is returned as it is; when the call fails, whatever
    // dbus-send printed is returned, possibly nothing.
    Send({"--dest=" + busName, path, "org.freedesktop.DBus.Mock.GetCalls"}, &out);
    return out;
}
