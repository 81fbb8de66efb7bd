// A port that another program holds: the message names the program, and for ModemManager says how
// to keep it away (a udev rule with ID_MM_DEVICE_IGNORE).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestHost.h"
#include "host/LastError.h"
#include "host/PortHolder.h"
#include "link/SerialPort.h"
#include "shell/LinkReportText.h"

namespace {

// A pseudo-terminal whose slave a child process named `name` holds open and locked.
class HeldPort {
public:
    // The child takes the given process name, opens the slave, takes an exclusive flock and then
    // writes to the pipe. The parent blocks on that read, so the lock is held before any test
    // opens the port. If setup fails before the fork, pid stays -1, which the tests catch with
    // ASSERT_GT.
    explicit HeldPort(const char* name)
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) return;
        path = ptsname(m_master);
        int ready[2];
        if (pipe(ready) != 0) return;
        pid = fork();
        if (pid == 0) {
            // PR_SET_NAME changes the process's comm name, which is the name the tests expect
            // FindPortHolder to report.
            prctl(PR_SET_NAME, name);
            const int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
            flock(fd, LOCK_EX);
            (void)!write(ready[1], "x", 1);
            // The child never exits by itself; only the destructor's SIGKILL ends it.
            for (;;) pause();
        }
        close(ready[1]);
        char c;
        (void)!read(ready[0], &c, 1);
        close(ready[0]);
    }
    // Killing and then reaping the child avoids a zombie and drops its descriptor and lock before
    // the master side is closed.
    ~HeldPort()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (m_master >= 0) close(m_master);
    }
    std::string path;
    pid_t pid = -1;

private:
    int m_master = -1;
};

// The open must fail with kErrorInUse. The connect-failed report for that error is then shown, and
// the text of the first box is returned, or an empty string if none appeared. Boxes are cleared
// first so that only this report's box counts.
std::string BoxAfterOpening(TestHost& host, const std::string& path)
{
    const CSerialPort port(path, 115200);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(GetLastError(), kErrorInUse);
    host.boxes.clear();
    SayLinkReport(LinkReport::ConnectFailed, GetLastError());
    return host.boxes.empty() ? std::string() : host.boxes[0].text;
}

TEST(PortHolder, TheHoldingProgramIsNamed)
{
    ScopedTestHost t;
    HeldPort held("minicom");
    ASSERT_GT(held.pid, 0);
    const PortHolder holder = FindPortHolder(held.path);
    EXPECT_EQ(holder.program, "minicom");
    EXPECT_EQ(holder.pid, held.pid);
    const std::string box = BoxAfterOpening(t.host, held.path);
    // rfind with position 0 returning 0 means the message starts with the in-use text.
    EXPECT_EQ(box.rfind("设备被占用无法打开，请关闭其它正在连接手机的应用程序再试。", 0), 0u) << box;
    EXPECT_NE(box.find("minicom (进程 " + std::to_string(held.pid) + ")"), std::string::npos) << box;
}

TEST(PortHolder, ModemManagerGetsTheUdevRule)
{
    ScopedTestHost t;
    HeldPort held("ModemManager");
    ASSERT_GT(held.pid, 0);
    const std::string box = BoxAfterOpening(t.host, held.path);
    EXPECT_NE(box.find("被 ModemManager 占用"), std::string::npos) << box;
    EXPECT_NE(box.find("ENV{ID_MM_DEVICE_IGNORE}=\"1\""), std::string::npos) << box;
    EXPECT_NE(box.find("/etc/udev/rules.d/"), std::string::npos) << box;
    EXPECT_NE(box.find("udevadm control --reload"), std::string::npos) << box;
}

// With no USB ids, the rule matches by kernel name, taken from the path's last component. A path
// that does not exist gives ttyUSB0.
TEST(PortHolder, RuleByKernelNameWithoutUsbIds)
{
    EXPECT_EQ(ModemManagerIgnoreRule("/dev/null"), "KERNEL==\"null\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"");
    EXPECT_EQ(ModemManagerIgnoreRule("/no/such/device"), "KERNEL==\"ttyUSB0\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"");
}

} // namespace
