// The backup and the restore as jobs: a step that fails is told to whoever started the job (the
// questions object), with the phone's cause, and the job's own result says it failed. Nothing is
// shown by the job itself, and a job without a documents folder makes nothing where it runs.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "TestHost.h"
#include "backup/Backup.h"
#include "backup/Restore.h"
#include "backup/Sha256.h"
#include "contacts/RecordFile.h"
#include "filemanager/TransferQuestions.h"
#include "link/PhoneSession.h"
#include "link/SerialPort.h"
#include "messaging/SmsRecord.h"
#include "sim/VirtualPhone.h"

namespace {
namespace fs = std::filesystem;

class BackupJob : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.host.WriteProfileInt("Settings", "Device", 3);
        // COM3 leads nowhere: the link is connected in-process.
        t.host.WriteProfileString("Ports", "COM3", t.host.tempFolder + "/no-such-port");
    }
    void TearDown() override
    {
        session.Link().Disconnect();
        phone.reset();
    }
    void StartPhone(const sim::PhoneOptions& options)
    {
        phone = std::make_unique<sim::VirtualPhone>(t.host.tempFolder + "/phone", options, sim::Seed::Default);
        ASSERT_TRUE(session.Link().Connect(std::make_unique<CSerialPort>(phone->OpenInProcess())));
    }

    ScopedTestHost t;
    CPhoneSession session;
    std::unique_ptr<sim::VirtualPhone> phone;
    FixedTransferQuestions questions{FailureAnswer::kAbort, false};
};

TEST_F(BackupJob, APhoneRefusalIsToldWithItsCauseAndTheBackupFails)
{
    sim::PhoneOptions options;
    options.refusedCommands = {"+CMGL=CMS:314"};
    StartPhone(options);
    const std::string dir = t.host.tempFolder + "/backups";
    const BackupResult result = MakeBackup(session, dir, nullptr, questions);
    EXPECT_EQ(result.error, BackupError::Phone);
    EXPECT_EQ(result.failed, "messages");
    EXPECT_TRUE(result.folder.empty());
    EXPECT_EQ(questions.Told(), (std::vector<std::string>{"读取短信失败。\n原因：SIM卡忙。"}));
    EXPECT_TRUE(t.host.boxes.empty()) << t.host.boxes.front().text;
    EXPECT_TRUE(fs::is_empty(dir)) << "a failed backup leaves nothing";
}

TEST_F(BackupJob, APartThatCannotBeWrittenFailsTheBackupWithTheSystemsReason)
{
    StartPhone({});
    const std::string dir = t.host.tempFolder + "/backups";
    // Something already stands where the phone's files are to go.
    const BackupStep step = [&](const std::string& what) {
        if (what == "files")
            for (const auto& e : fs::directory_iterator(dir)) fs::create_directories(e.path() / "files");
        return true;
    };
    const BackupResult result = MakeBackup(session, dir, step, questions);
    EXPECT_EQ(result.error, BackupError::Write);
    EXPECT_EQ(result.failed, "files");
    EXPECT_EQ(result.reason, std::strerror(EEXIST));
    EXPECT_TRUE(result.folder.empty());
    EXPECT_TRUE(t.host.boxes.empty());
}

// A backup folder holding one message, whole against its manifest.
std::string MessageBackup(const std::string& root)
{
    const std::string folder = root + "/calyxa-backup-20261213-102000";
    fs::create_directories(folder);
    CRecordFile store;
    EXPECT_TRUE(store.Open(folder + "/messages.sml", false, kSmsRecordSize, true));
    SmsRecord record{};
    record[4] = 3; // a PDU of three octets
    int32_t slot = -1;
    EXPECT_TRUE(store.Append(record, slot));
    store.Close();
    std::ofstream(folder + "/MANIFEST.sha256") << Sha256OfFile(folder + "/messages.sml") << "  messages.sml\n";
    return folder;
}

TEST_F(BackupJob, WithoutADocumentsFolderTheRestoreFailsItsOwnWayAndMakesNothingHere)
{
    const std::string backup = MessageBackup(t.host.tempFolder);
    const fs::path here = fs::current_path();
    const fs::path run = fs::path(t.host.tempFolder) / "run";
    fs::create_directory(run);
    fs::current_path(run);
    t.host.documentsFolder.reset();

    RestoreParts parts;
    parts.messages = true;
    CRestore restore(session, backup, parts, questions);
    RestorePlan plan;
    const RestoreError error = restore.Plan(plan);
    fs::current_path(here);
    EXPECT_EQ(error, RestoreError::Local);
    EXPECT_EQ(questions.Told(), (std::vector<std::string>{"读取短信失败。"}));
    EXPECT_TRUE(t.host.boxes.empty());
    EXPECT_TRUE(fs::is_empty(run)) << "nothing relative to the current folder";
}

TEST_F(BackupJob, TheSameRestoreWithADocumentsFolderPlansTheMessage)
{
    const std::string backup = MessageBackup(t.host.tempFolder);
    RestoreParts parts;
    parts.messages = true;
    CRestore restore(session, backup, parts, questions);
    RestorePlan plan;
    ASSERT_EQ(restore.Plan(plan), RestoreError::None);
    EXPECT_EQ(plan.messagesAdd, 1u);
    ASSERT_EQ(restore.Apply(), RestoreError::None);
    EXPECT_TRUE(fs::exists(fs::path(*t.host.documentsFolder) / "Calyxa for T610" / "sms.dat"));
    EXPECT_TRUE(questions.Told().empty());
}
// A backup whose files are a.txt in the phone folder "Blocked", whole against its manifest.
std::string FileBackup(const std::string& root)
{
    const std::string folder = root + "/calyxa-backup-20261213-103000";
    fs::create_directories(folder + "/files/Blocked");
    std::ofstream(folder + "/files/Blocked/a.txt") << "a";
    std::ofstream(folder + "/MANIFEST.sha256") << Sha256OfFile(folder + "/files/Blocked/a.txt") << "  files/Blocked/a.txt\n";
    return folder;
}

TEST_F(BackupJob, APhoneFolderTheFilesCannotGoIntoIsToldAndFailsTheRestore)
{
    StartPhone({});
    // A file of that name stands where the folder is to be made.
    phone->WithState([](sim::PhoneState& s) { s.Files().WriteFile("Blocked", "x"); });
    RestoreParts parts;
    parts.files = true;
    CRestore restore(session, FileBackup(t.host.tempFolder), parts, questions);
    RestorePlan plan;
    ASSERT_EQ(restore.Plan(plan), RestoreError::None);
    EXPECT_EQ(plan.filesAdd, 1u);
    EXPECT_EQ(restore.Apply(), RestoreError::Phone);
    ASSERT_EQ(questions.Told().size(), 1u);
    EXPECT_TRUE(questions.Told()[0].starts_with("拷贝文件失败\r\n/Blocked")) << questions.Told()[0];
    EXPECT_TRUE(t.host.boxes.empty());
}

TEST_F(BackupJob, ALineThatDropsWhileTheRestoreReadsThePhonesFoldersIsToldAsSuch)
{
    StartPhone({});
    const std::string backup = FileBackup(t.host.tempFolder);
    RestoreParts parts;
    parts.files = true;
    RestorePlan plan;
    ASSERT_EQ(CRestore(session, backup, parts, questions).Plan(plan), RestoreError::None);
    // The same connection and plan on a phone that hangs up at the root's listing.
    const auto requests = phone->Received();
    long listing = -1;
    for (size_t i = 0; i < requests.size() && listing < 0; ++i)
        if (requests[i].summary.starts_with("OBEX GET")) listing = static_cast<long>(i);
    ASSERT_GE(listing, 0);
    session.Link().Disconnect();
    sim::PhoneOptions options;
    options.dropLineAfterRequests = listing;
    StartPhone(options);
    EXPECT_EQ(CRestore(session, backup, parts, questions).Plan(plan), RestoreError::Phone);
    ASSERT_EQ(questions.Told().size(), 1u);
    EXPECT_TRUE(questions.Told()[0].starts_with("拷贝文件失败\r\n/\n原因：")) << questions.Told()[0];
}
} // namespace
