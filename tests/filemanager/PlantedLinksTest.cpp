// Links planted where the file manager writes, empties or reuses a folder: the drag-out folder in the
// shared temporary folder, and a folder download into a folder that holds a link under the name of
// the phone folder. Nothing is written or removed through a link the program did not make.
#include <sys/stat.h>

#include "FileManagerFixture.h"
#include "filemanager/PhoneFolderPane.h"
#include "filemanager/Transfers.h"

using namespace fmtest;

namespace {
// A folder outside, with a file that must survive.
fs::path Outside(const std::string& tempFolder)
{
    const fs::path outside = fs::path(tempFolder) / "outside";
    WriteBytes(outside / "precious.txt", "keep me");
    return outside;
}
} // namespace

TEST_F(FileManagerTest, APlantedDragFolderLinkIsNeitherEmptiedNorUsed)
{
    const fs::path outside = Outside(t.host.tempFolder);
    fs::create_directory_symlink(outside, fs::path(t.host.tempFolder) / "calyxa~");
    // A drag starts by emptying the folder; the path it is given ends with "/".
    EXPECT_FALSE(EmptyTransferTempFolder());
    DeleteFolderTree(GetTransferTempFolder());
    EXPECT_FALSE(CreateTransferTempFolder());
    EXPECT_EQ(Tree(outside), (std::map<std::string, std::string>{{"precious.txt", "keep me"}}));
    EXPECT_TRUE(fs::is_symlink(fs::path(t.host.tempFolder) / "calyxa~")); // not ours to remove either
}

TEST_F(FileManagerTest, TheDragFolderIsReusedOnlyWhenPrivateAndOurs)
{
    const std::string folder = t.host.tempFolder + "/calyxa~";
    const fs::path outside = Outside(t.host.tempFolder);
    struct Case {
        mode_t mode;
        bool used;
    } cases[] = {{0700, true}, {0755, true}, {0770, false}, {0777, false}, {01777, false}};
    for (const Case& c : cases) {
        fs::create_directory(folder);
        ::chmod(folder.c_str(), c.mode);
        WriteBytes(fs::path(folder) / "old.txt", "from an earlier drag");
        fs::create_directory_symlink(outside, fs::path(folder) / "link");
        EXPECT_EQ(EmptyTransferTempFolder(), c.used) << std::oct << c.mode;
        struct stat st {};
        ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
        if (c.used) {
            EXPECT_EQ(st.st_mode & 07777, 0700u) << std::oct << c.mode;
            EXPECT_TRUE(fs::is_empty(folder)) << std::oct << c.mode;
        } else {
            EXPECT_EQ(st.st_mode & 07777, c.mode) << "a folder others may write into is left alone";
            EXPECT_TRUE(fs::exists(fs::path(folder) / "old.txt"));
        }
        EXPECT_EQ(Tree(outside), (std::map<std::string, std::string>{{"precious.txt", "keep me"}}));
        ::chmod(folder.c_str(), 0700);
        fs::remove_all(folder);
    }
}

// The phone folder "Hostile" downloaded into a folder where "Hostile" is a link to a folder outside:
// the download asks (copy failed) and writes nothing there; the CLI's fetch runs the same download.
TEST_F(FileManagerTest, AFolderDownloadNeverWritesThroughAPlantedLink)
{
    sim::PhoneOptions options;
    options.hostileListing = true;
    StartPhone(options, sim::Seed::Empty);
    phone->WithState([](sim::PhoneState& s) {
        s.Files().MakeFolder("Hostile/Inner");
        s.Files().WriteFile("Hostile/planted.txt", "from the phone");
        s.Files().WriteFile("Hostile/Inner/deep.txt", "deeper");
    });
    const fs::path outside = Outside(t.host.tempFolder);
    fs::create_directory_symlink("../outside", fs::path(local) / "Hostile");
    std::vector<CPhoneFileEntry> listing, chosen;
    ASSERT_TRUE(ReadPhoneFolder(session, "/", listing));
    for (const CPhoneFileEntry& e : listing)
        if (e.name == "Hostile") chosen.push_back(e);
    ASSERT_EQ(chosen.size(), 1u);

    t.host.boxAnswers = {IDIGNORE};
    EXPECT_TRUE(DownloadEntries(session, "/", local, chosen, HostQuestions()));
    EXPECT_EQ(Tree(outside), (std::map<std::string, std::string>{{"precious.txt", "keep me"}}));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"拷贝文件失败\r\nHostile"});

    // Abort ends the download as failed; a real folder of that name is used as before.
    t.host.boxes.clear();
    t.host.boxAnswers = {IDABORT};
    EXPECT_FALSE(DownloadEntries(session, "/", local, chosen, HostQuestions()));
    fs::remove(fs::path(local) / "Hostile");
    fs::create_directory(fs::path(local) / "Hostile");
    t.host.boxes.clear();
    EXPECT_TRUE(DownloadEntries(session, "/", local, chosen, HostQuestions()));
    EXPECT_EQ(ReadBytes(fs::path(local) / "Hostile/planted.txt"), "from the phone");
    EXPECT_EQ(ReadBytes(fs::path(local) / "Hostile/Inner/deep.txt"), "deeper");
    EXPECT_EQ(Tree(outside).size(), 1u);
}
