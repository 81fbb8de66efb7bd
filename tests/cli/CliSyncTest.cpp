// calyxa-cli's contacts sync against the virtual phone in-process: its exit status comes from the
// service's typed result, never from the words of a message. The host here rewords every box it
// would show, and the phone fails in several ways with different words (a bare ERROR, silence, a
// damaged local store): the statuses stay what they mean.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "phonebook/SyncFixture.h"
#include "cli/Commands.h"

namespace {
const Contact kA{"Anna", "13900000001", "", ""};

// Whatever a box says, its words are not the program's business: they come back changed.
class RewordingHost : public TestHost {
public:
    int MessageBox(const std::string& text, BoxIcon icon, BoxButtons buttons) override
    {
        return TestHost::MessageBox("reworded: " + text, icon, buttons);
    }
};

class CliSyncTest : public SyncTest {
protected:
    int Run(std::vector<std::string> args)
    {
        CliContext context;
        context.args = std::move(args);
        context.session = &session;
        return RunContacts(context);
    }
    void DamageLocalStore()
    {
        std::fstream f(*t.host.documentsFolder + "/Calyxa for T610/pb.dat", std::ios::in | std::ios::out | std::ios::binary);
        f.write("CXDC", 4);
    }
};

TEST_F(CliSyncTest, ExitStatusComesFromTheResultNotTheWords)
{
    struct Case {
        const char* label;
        std::vector<Contact> phone, local;
        std::vector<std::string> errorCommands;
        long silentAfter;
        bool damageLocal;
        const char* mode;
        int status;
    } cases[] = {
        {"in_step", {kA}, {kA}, {}, -1, false, "--check", kExitOk},
        {"differences", {kA}, {}, {}, -1, false, "--check", kExitOk},
        {"copied_to_local", {kA}, {}, {}, -1, false, "--to-local", kExitOk},
        {"phone_says_error", {kA}, {}, {"*EOBEX"}, -1, false, "--check", kExitFailure},
        {"phone_falls_silent", {kA}, {}, {}, 4, false, "--check", kExitFailure}, // after the connect's AT, ATE0, AT+CMEE=1
        {"local_store_damaged", {kA}, {kA}, {}, -1, true, "--check", kExitFailure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RewordingHost reworded;
        reworded.tempFolder = t.host.tempFolder;
        reworded.documentsFolder = t.host.documentsFolder;
        reworded.profile = t.host.profile; // the same port and the same store key
        std::filesystem::remove_all(*t.host.documentsFolder + "/Calyxa for T610");
        StartPhone();
        for (const Contact& p : c.phone) PhoneAdd(p);
        SeedStore("pb.dat", c.local);
        if (c.damageLocal) DamageLocalStore();
        sim::PhoneOptions options;
        options.errorCommands = c.errorCommands;
        options.silentAfterRequests = c.silentAfter;
        StartPhone(options, sim::Seed::DefaultWhenEmpty);
        SetHost(&reworded);
        EXPECT_EQ(Run({"sync", c.mode}), c.status);
        SetHost(&t.host);
        EXPECT_TRUE(reworded.boxes.empty()); // the command raised no box whose words could matter
    }
}
} // namespace
