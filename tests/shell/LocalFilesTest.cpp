/*
 * Exercises the data folder, temporary file names and file mapping against a scoped test host
 * whose documents and temp folders the tests change. Per these tests, GetDataFolder joins the
 * documents folder, a fixed program folder and an optional subfolder, ends with a slash, creates
 * folders only when asked, and answers nullopt without a usable documents folder. The permission
 * test runs outside the fixture with a known umask and checks owner-only folders while a symlinked
 * folder's target keeps its mode.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "TestHost.h"
#include "host/CodePage.h"
#include "shell/DataFolder.h"
#include "host/MapFile.h"
#include "host/TempFileName.h"

namespace fs = std::filesystem;

namespace {
class LocalFilesTest : public ::testing::Test {
protected:
    ScopedTestHost scoped;
    TestHost& host = scoped.host;
};

TEST_F(LocalFilesTest, DataFolderTwiceGivesTheSamePath)
{
    const std::string expected = *host.documentsFolder + "/Calyxa for T610/Sounds/";
    // The second call finds the folder already there and must still answer the same path without a
    // message box.
    EXPECT_EQ(GetDataFolder("Sounds", true), expected);
    EXPECT_EQ(GetDataFolder("Sounds", true), expected);
    EXPECT_TRUE(fs::is_directory(expected));
    // Without arguments the answer is the program folder itself, still ending in a slash.
    EXPECT_EQ(GetDataFolder(), *host.documentsFolder + "/Calyxa for T610/");
    EXPECT_TRUE(host.boxes.empty());
}

// Paths are core text (GB18030); the folders made on disk carry the file system's (UTF-8) names.
TEST_F(LocalFilesTest, ChineseFolderNamesAreMadeAsTheFileSystemNamesThem)
{
    const std::string documents = host.tempFolder + "/" + "文档";
    // The documents folder is made under its UTF-8 name; afterwards the temp folder must hold that
    // one entry, so a folder made under the raw core-text bytes would show up as a second.
    ASSERT_TRUE(fs::create_directory(GbkToUtf8(documents)));
    host.documentsFolder = documents;
    const std::string folder = GetDataFolder("收藏的铃声", true).value_or("");
    EXPECT_EQ(folder, documents + "/Calyxa for T610/" + "收藏的铃声" + "/");
    EXPECT_TRUE(fs::is_directory(GbkToUtf8(folder)));
    EXPECT_EQ(std::distance(fs::directory_iterator(host.tempFolder), fs::directory_iterator()), 1)
        << "no folder under a name in the wrong encoding";
}

TEST_F(LocalFilesTest, DataFolderWithoutCreateMakesNothing)
{
    // A trailing slash on the documents folder must not be doubled in the answer.
    host.documentsFolder = *host.documentsFolder + "/";
    // value_or turns nullopt into an empty path, so a missing answer fails the comparison instead
    // of being dereferenced.
    const std::string path = GetDataFolder("Pictures", false).value_or("");
    EXPECT_EQ(path, *host.documentsFolder + "Calyxa for T610/Pictures/");
    EXPECT_FALSE(fs::exists(path));
}

// No documents folder (or one the host names relatively): no data folder, and nothing is made
// where the program happens to run. The program goes on; its caller fails.
TEST_F(LocalFilesTest, WithoutADocumentsFolderThereIsNoDataFolder)
{
    // Runs from an empty folder so anything made relative to the working directory shows up there;
    // the cases are no folder, an empty name and the relative name Documents, and the working
    // directory is restored before the checks.
    const fs::path here = fs::current_path();
    const fs::path run = fs::path(host.tempFolder) / "run";
    fs::create_directory(run);
    fs::current_path(run);
    for (const std::optional<std::string>& documents : {std::optional<std::string>(), std::optional<std::string>(""),
                                                         std::optional<std::string>("Documents")}) {
        host.documentsFolder = documents;
        EXPECT_EQ(GetDataFolder("Sounds", true), std::nullopt);
        EXPECT_EQ(GetDataFolder(), std::nullopt);
    }
    fs::current_path(here);
    EXPECT_TRUE(fs::is_empty(run));
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(LocalFilesTest, TempFileNamesAreNewEmptyFiles)
{
    // Two calls must give distinct new empty files directly in the temp folder, named with the
    // prefix clx.
    const std::string a = MakeTempFileName();
    const std::string b = MakeTempFileName();
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    EXPECT_EQ(fs::path(a).parent_path(), fs::path(host.tempFolder));
    EXPECT_EQ(fs::path(a).filename().string().rfind("clx", 0), 0u);
    EXPECT_TRUE(fs::is_regular_file(a));
    EXPECT_EQ(fs::file_size(a), 0u);

    // A temp folder that does not exist makes the name empty.
    host.tempFolder = host.tempFolder + "/missing";
    EXPECT_EQ(MakeTempFileName(), "");
}

TEST_F(LocalFilesTest, MapFileWritesAndReadsBack)
{
    const std::string path = host.tempFolder + "/mapped.bin";
    size_t size = 10;
    // With the flag false the file is made at the requested 10 bytes and mapped for writing; what
    // is written must be there after unmapping.
    void* out = MapFile(path, false, size);
    ASSERT_NE(out, nullptr);
    std::memcpy(out, "0123456789", 10);
    UnmapFile(out, size);

    size_t readSize = 0;
    // Mapping for reading fills the size with the file's length, here 10.
    void* in = MapFile(path, true, readSize);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(readSize, 10u);
    EXPECT_EQ(std::string(static_cast<const char*>(in), readSize), "0123456789");
    UnmapFile(in, readSize);
}

TEST_F(LocalFilesTest, MapFileRefusesMissingAndEmptyFiles)
{
    // Reading a missing or empty file gives null, and making a file of size 0 gives null as well.
    size_t size = 0;
    EXPECT_EQ(MapFile(host.tempFolder + "/none", true, size), nullptr);
    const std::string empty = host.tempFolder + "/empty";
    std::ofstream(empty).close();
    EXPECT_EQ(MapFile(empty, true, size), nullptr);
    size = 0;
    EXPECT_EQ(MapFile(host.tempFolder + "/zero", false, size), nullptr);
}
} // namespace

// The data folder holds the phonebook, the messages and the pictures: the user's alone, also when
// an earlier version made it readable by others. A link the user put there is left as it is.
TEST(DataFolderModes, TheDataFolderIsPrivate)
{
    ScopedTestHost scoped;
    TestHost& host = scoped.host;
    // With umask 022 a folder made with full permissions would still be readable by group and
    // others, so owner-only modes show GetDataFolder setting them itself; the old mask is put back
    // at the end.
    const mode_t old = ::umask(022);
    const std::string folder = *host.documentsFolder + "/Calyxa for T610";
    GetDataFolder("Pictures", true);
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(folder + "/Pictures").permissions() & fs::perms::all, fs::perms::owner_all);

    // Widening the folder's mode and calling again must narrow it back to owner only.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    GetDataFolder();
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);

    const std::string elsewhere = host.tempFolder + "/elsewhere";
    fs::create_directory(elsewhere);
    fs::permissions(elsewhere, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    // The program folder becomes a symlink to a folder others can read; a later call must keep the
    // link and leave the target's mode as it was.
    fs::remove_all(folder);
    fs::create_directory_symlink(elsewhere, folder);
    GetDataFolder("Sounds", true);
    EXPECT_TRUE(fs::is_symlink(folder));
    EXPECT_EQ(fs::status(elsewhere).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    ::umask(old);
}
