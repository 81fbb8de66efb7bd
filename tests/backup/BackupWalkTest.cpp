// The backup's copy of the phone's files, counted on the virtual phone's requests: one walk
// through the folders (each entered once, listed once, left on the way to the next), one session
// for the IrMC stores and one for the folders, and no probe of the line once the job is under way.
// A line that drops on the way fails the backup instead of leaving the rest out.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "TestHost.h"
#include "backup/Backup.h"
#include "filemanager/TransferQuestions.h"
#include "link/PhoneSession.h"
#include "link/SerialPort.h"
#include "sim/VirtualPhone.h"

namespace {
namespace fs = std::filesystem;

class BackupWalk : public ::testing::Test {
protected:
    ScopedTestHost t;
    sim::PhoneOptions options;
    std::unique_ptr<sim::VirtualPhone> phone;
    CPhoneSession session;
    const std::string backups = t.host.tempFolder + "/backups";

    void TearDown() override
    {
        session.Link().Disconnect();
        phone.reset();
    }
    // a.txt, A/b.txt, A/B/c.txt, C/ (empty) on an otherwise empty phone.
    void StartPhone()
    {
        session.Link().Disconnect();
        phone.reset();
        phone = std::make_unique<sim::VirtualPhone>(t.host.tempFolder + "/phone", options, sim::Seed::Empty);
        phone->WithState([](sim::PhoneState& s) {
            s.Files().MakeFolder("A/B");
            s.Files().MakeFolder("C");
            s.Files().WriteFile("a.txt", "a");
            s.Files().WriteFile("A/b.txt", "bb");
            s.Files().WriteFile("A/B/c.txt", "ccc");
        });
        ASSERT_TRUE(session.Link().Connect(std::make_unique<CSerialPort>(phone->OpenInProcess())));
    }
    std::vector<sim::ReceivedRequest> Requests() const { return phone->Received(); }
};

// "up", "root", or the folder's name.
std::string SetPathMove(const sim::ReceivedRequest& r)
{
    if (r.bytes.size() > 3 && (static_cast<uint8_t>(r.bytes[3]) & 1)) return "up";
    const std::string name = r.summary.size() > 13 ? r.summary.substr(13) : ""; // after "OBEX SETPATH "
    return name.empty() ? "root" : name;
}

TEST_F(BackupWalk, EntersAndListsEachFolderOnce)
{
    StartPhone();
    const size_t before = Requests().size();
    const BackupResult result = MakeBackup(session, backups, nullptr, HostQuestions());
    ASSERT_EQ(result.error, BackupError::None) << result.failed;
    EXPECT_EQ(result.counts.files, 3u);
    const fs::path files = fs::path(result.folder) / "files";
    EXPECT_TRUE(fs::is_regular_file(files / "a.txt"));
    EXPECT_TRUE(fs::is_regular_file(files / "A" / "b.txt"));
    EXPECT_TRUE(fs::is_regular_file(files / "A" / "B" / "c.txt"));
    EXPECT_TRUE(fs::is_directory(files / "C"));
    // The total was not counted beforehand; it grew with the walk to every file copied.
    ASSERT_FALSE(t.host.progressWindows.empty());
    {
        auto& w = *t.host.progressWindows.back();
        std::lock_guard lock(w.mutex);
        EXPECT_EQ(w.lines[4], "共 3 个文件，已完成 3 个文件");
    }

    std::vector<std::string> moves;
    int listings = 0, connects = 0, probes = 0;
    const auto requests = Requests();
    for (size_t i = before; i < requests.size(); ++i) {
        const sim::ReceivedRequest& r = requests[i];
        if (r.summary.starts_with("OBEX SETPATH")) moves.push_back(SetPathMove(r));
        listings += r.summary.ends_with("type=x-obex/folder-listing");
        connects += r.summary == "OBEX CONNECT";
        probes += r.summary == "AT";
    }
    // Down into A and B; from A/B to C the root and down is as short as up twice and down.
    EXPECT_EQ(moves, (std::vector<std::string>{"A", "B", "root", "C"}));
    EXPECT_EQ(listings, 4); // the root, A, A/B, C
    EXPECT_EQ(connects, 2);
    EXPECT_EQ(probes, 1); // the job's own check of the line as it starts
}

TEST_F(BackupWalk, ALineThatDropsBeforeTheLastFolderFailsTheBackup)
{
    StartPhone();
    const size_t before = Requests().size();
    ASSERT_EQ(MakeBackup(session, backups, nullptr, HostQuestions()).error, BackupError::None);
    // The same backup again, on a phone that hangs up at the move into the last folder.
    const auto requests = Requests();
    long into = -1;
    for (size_t i = before; i < requests.size(); ++i)
        if (requests[i].summary == "OBEX SETPATH C") into = static_cast<long>(i);
    ASSERT_GE(into, 0);
    options.dropLineAfterRequests = into;
    StartPhone();
    const BackupResult result = MakeBackup(session, backups, nullptr, HostQuestions());
    EXPECT_EQ(result.error, BackupError::Phone);
    EXPECT_EQ(result.failed, "files");
    size_t kept = 0;
    for (const auto& e : fs::directory_iterator(backups)) kept += e.path().filename().string().starts_with("calyxa-backup");
    EXPECT_EQ(kept, 1u); // the first backup only
}

} // namespace
