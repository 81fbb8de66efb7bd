// Upload, download and delete against the virtual phone: whole trees byte for byte, the prompts,
// a full phone, a cancel and a dropped line in the middle of a transfer, and a hostile listing.
#include <thread>

#include "FileManagerFixture.h"
#include "filemanager/FolderItems.h"
#include "filemanager/PhoneFolderPane.h"
#include "filemanager/PhoneFolderReader.h"
#include "filemanager/Transfers.h"

using namespace fmtest;

namespace {

// Reads the root listing, then keeps only the entries the list pane would show. Passing a path
// other than "/" makes ListedEntries treat the folder as not the root, so the telecom entry is
// kept.
std::vector<CPhoneFileEntry> RootEntries(CPhoneSession& session, bool withTelecom = false)
{
    std::vector<CPhoneFileEntry> listing;
    EXPECT_TRUE(ReadPhoneFolder(session, "/", listing));
    std::vector<CPhoneFileEntry> shown;
    for (size_t i : ListedEntries(listing, withTelecom ? "/x" : "/")) shown.push_back(listing[i]);
    return shown;
}

// Presses Cancel as soon as the transfer has moved its first bytes.
void CancelWhenBytesMove(TestProgressWindow& w)
{
    // Polls every millisecond under the window's mutex until bar 0 reports moved bytes. It returns
    // without pressing if the window is already being closed, so a transfer that ends first is not
    // cancelled afterwards.
    for (;;) {
        {
            std::lock_guard lock(w.mutex);
            if (w.closeRequests > 0) return;
            auto bar = w.bars.find(0);
            if (bar != w.bars.end() && bar->second.second > 0) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The press happens outside the lock, because PressCancel is a member of the same window whose
    // mutex the loop held.
    w.PressCancel();
}

// Any file whose name starts with the part-file prefix counts, at any depth under the folder.
bool HasPartFiles(const fs::path& folder)
{
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.path().filename().string().starts_with(".calyxa-part")) return true;
    return false;
}

} // namespace

// On the seeded phone the tree shows four root folders with the telecom folder hidden, and the
// root list has the same four entries. The Pictures listing comes back in the order shown, with
// its Chinese name intact.
TEST_F(FileManagerTest, BrowseShowsTheSeededFoldersWithoutTelecom)
{
    StartPhone();
    std::vector<CPhoneFileEntry> listing;
    ASSERT_TRUE(ReadPhoneFolder(session, "/", listing));
    EXPECT_EQ(FolderChildren(listing, true), (std::vector<std::string>{"Pictures", "Sounds", "Themes", "Videos"}));
    EXPECT_EQ(ListedEntries(listing, "/").size(), 4u);
    ASSERT_TRUE(ReadPhoneFolder(session, "/Pictures", listing));
    std::vector<std::string> names;
    for (const auto& e : listing) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"sunset.jpg", "wallpaper.jpg", "海滩.jpg"}));
    EXPECT_TRUE(t.host.boxes.empty());
}

// ListPhoneFolder only returns the error, and ReadPhoneFolder turns that error into a box.
TEST_F(FileManagerTest, AFolderThatCannotBeListedShowsNotSupported)
{
    StartPhone();
    // the service answers the fault and shows nothing; the folder tree shows the box
    const auto listed = ListPhoneFolder(session, "/NoSuchFolder");
    ASSERT_FALSE(listed);
    EXPECT_EQ(listed.error().fault, LinkFault::kNotSupported);
    EXPECT_TRUE(BoxTexts().empty());
    // The listing starts with one entry, so the check below shows that a failed read empties it.
    std::vector<CPhoneFileEntry> listing(1);
    EXPECT_FALSE(ReadPhoneFolder(session, "/NoSuchFolder", listing));
    EXPECT_TRUE(listing.empty());
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"您的手机不支持该功能。"}));
}

TEST_F(FileManagerTest, ALineThatBreaksWhileAFolderIsListedIsSaidAsSuch)
{
    StartPhone();
    std::vector<CPhoneFileEntry> listing;
    ASSERT_TRUE(ReadPhoneFolder(session, "/Pictures", listing));
    // The same connection and listing on a phone that hangs up at the listing's GET.
    const auto requests = phone->Received();
    long get = -1;
    for (size_t i = 0; i < requests.size() && get < 0; ++i)
        if (requests[i].summary.starts_with("OBEX GET")) get = static_cast<long>(i);
    ASSERT_GE(get, 0);
    sim::PhoneOptions options;
    options.dropLineAfterRequests = get;
    StartPhone(options);
    const auto listed = ListPhoneFolder(session, "/Pictures");
    ASSERT_FALSE(listed);
    // A line dropped at the GET must give some other error than the not-supported one, and its box
    // must have non-empty text different from the not-supported text.
    EXPECT_NE(listed.error().fault, LinkFault::kNotSupported);
    StartPhone(options);
    EXPECT_FALSE(ReadPhoneFolder(session, "/Pictures", listing));
    const std::vector<std::string> boxes = BoxTexts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0], "您的手机不支持该功能。");
    EXPECT_FALSE(boxes[0].empty());
}

// Every root entry the list would show is downloaded into the local folder. The local tree must
// equal the phone tree without the telecom files, which is 10 files here, and no part file may be
// left behind.
TEST_F(FileManagerTest, DownloadsTheWholeTreeByteForByte)
{
    StartPhone();
    phone->WithState([](sim::PhoneState& s) {
        s.Files().MakeFolder("Pictures/Holiday/Day 2");
        s.Files().WriteFile("Pictures/Holiday/first.jpg", std::string(5000, 'a'));
        s.Files().WriteFile(GbkToUtf8("Pictures/Holiday/Day 2/第二天.txt"), "second day");
        s.Files().WriteFile("Pictures/Holiday/Day 2/empty.bin", "");
    });
    const std::vector<CPhoneFileEntry> entries = RootEntries(session);
    ASSERT_TRUE(DownloadEntries(session, "/", local, entries, HostQuestions()));
    auto phoneFiles = Tree(PhoneRoot());
    std::erase_if(phoneFiles, [](const auto& f) { return f.first.starts_with("telecom/"); });
    EXPECT_EQ(Tree(local), phoneFiles);
    EXPECT_EQ(phoneFiles.size(), 10u);
    EXPECT_TRUE(fs::is_directory(fs::path(local) / "Videos")); // an empty folder comes too
    EXPECT_EQ(Line(4), "共 10 个文件，已完成 10 个文件");
    EXPECT_TRUE(t.host.boxes.empty());
    EXPECT_FALSE(HasPartFiles(local));
}

// The name carries "&", "<", ">" and quotes, so it must survive the listing being read back and be
// written locally under the same name.
TEST_F(FileManagerTest, NamesWithXmlCharactersComeThroughTheListing)
{
    StartPhone();
    phone->WithState([](sim::PhoneState& s) { s.Files().WriteFile("Sounds/R&B <mix> \"1\".mid", "rnb"); });
    std::vector<CPhoneFileEntry> listing;
    ASSERT_TRUE(ReadPhoneFolder(session, "/Sounds", listing));
    std::vector<CPhoneFileEntry> picked;
    for (const auto& e : listing)
        if (e.name == "R&B <mix> \"1\".mid") picked.push_back(e);
    ASSERT_EQ(picked.size(), 1u);
    ASSERT_TRUE(DownloadEntries(session, "/Sounds", local, picked, HostQuestions()));
    EXPECT_EQ(ReadBytes(fs::path(local) / "R&B <mix> \"1\".mid"), "rnb");
}

TEST_F(FileManagerTest, DownloadAsksBeforeOverwritingAndNoKeepsTheFile)
{
    StartPhone();
    WriteBytes(fs::path(local) / "sunset.jpg", "mine");
    t.host.boxAnswers = {IDNO};
    ASSERT_TRUE(DownloadEntries(session, "/Pictures", local, {{"sunset.jpg", 0, 0}, {"wallpaper.jpg", 0, 0}}, HostQuestions()));
    ASSERT_EQ(t.host.boxes.size(), 1u);
    EXPECT_EQ(t.host.boxes[0].text, "文件已经存在，是否覆盖:\r\n" + local + "/sunset.jpg");
    EXPECT_EQ(t.host.boxes[0].buttons, BoxButtons::YesNo);
    EXPECT_EQ(ReadBytes(fs::path(local) / "sunset.jpg"), "mine");
    EXPECT_EQ(ReadBytes(fs::path(local) / "wallpaper.jpg"), ReadBytes(PhoneRoot() / "Pictures/wallpaper.jpg"));
    EXPECT_EQ(Line(4), "共 2 个文件，已完成 2 个文件");
}

TEST_F(FileManagerTest, UploadsFilesAndWholeFoldersAndSkipsMissingPaths)
{
    StartPhone();
    const fs::path src = fs::path(t.host.tempFolder) / "src";
    WriteBytes(src / "a.txt", "alpha");
    WriteBytes(src / GbkToUtf8("中文.txt"), "zhong wen"); // on disk the name is UTF-8
    WriteBytes(src / "Album/one.jpg", std::string(3000, 'x'));
    WriteBytes(src / "Album/Inner/two.bin", std::string(1, '\0') + "two");
    fs::create_directories(src / "Album/Empty");
    const std::string base = src.string() + "/";
    UploadFiles(session, std::string("/Pictures"), {base + "a.txt", base + "中文.txt", base + "Album", base + "gone.txt"}, HostQuestions());

    const fs::path pictures = PhoneRoot() / "Pictures";
    EXPECT_EQ(ReadBytes(pictures / "a.txt"), "alpha");
    EXPECT_EQ(ReadBytes(pictures / GbkToUtf8("中文.txt")), "zhong wen");
    EXPECT_EQ(Tree(pictures / "Album"), Tree(src / "Album"));
    EXPECT_TRUE(fs::is_directory(pictures / "Album/Empty"));
    EXPECT_EQ(Line(0), "拷贝文件到: /Pictures");
    EXPECT_EQ(Line(4), "共 4 个文件，已完成 4 个文件");
    EXPECT_TRUE(t.host.boxes.empty());
}

TEST_F(FileManagerTest, UploadWithoutAFolderGoesToTheFolderTheServiceStartsIn)
{
    StartPhone();
    const fs::path file = fs::path(t.host.tempFolder) / "note.txt";
    WriteBytes(file, "root note");
    UploadFiles(session, std::nullopt, {file.string()}, HostQuestions());
    EXPECT_EQ(ReadBytes(PhoneRoot() / "note.txt"), "root note");
    EXPECT_EQ(Line(0), "拷贝文件到: ");
}

// The first confirmation is answered IDCANCEL, so the delete returns false and touches nothing.
// The confirmation text gives the number of selected items.
TEST_F(FileManagerTest, DeletesConfirmedFilesOnly)
{
    StartPhone();
    t.host.boxAnswers = {IDCANCEL};
    EXPECT_FALSE(DeletePhoneFiles(session, "/Pictures", {{"sunset.jpg", 0, 10}}, HostQuestions()));
    EXPECT_TRUE(fs::exists(PhoneRoot() / "Pictures/sunset.jpg"));
    EXPECT_EQ(t.host.boxes.back().text, "确实要删除选中的1项吗？");

    EXPECT_TRUE(DeletePhoneFiles(session, "/Pictures", {{"sunset.jpg", 0, 10}, {"海滩.jpg", 0, 10}}, HostQuestions()));
    EXPECT_FALSE(fs::exists(PhoneRoot() / "Pictures/sunset.jpg"));
    EXPECT_FALSE(fs::exists(PhoneRoot() / GbkToUtf8("Pictures/海滩.jpg")));
    EXPECT_TRUE(fs::exists(PhoneRoot() / "Pictures/wallpaper.jpg"));
    EXPECT_EQ(Line(2), "共 2 个文件，已完成 2 个文件");
}

// IDOK answers the confirmation, and IDIGNORE answers the failure on the missing file, so the
// delete goes on to sunset.jpg and still returns true.
TEST_F(FileManagerTest, DeleteFailureAsksAndIgnoreGoesOn)
{
    StartPhone();
    t.host.boxAnswers = {IDOK, IDIGNORE};
    EXPECT_TRUE(DeletePhoneFiles(session, "/Pictures", {{"missing.jpg", 0, 0}, {"sunset.jpg", 0, 0}}, HostQuestions()));
    EXPECT_EQ(t.host.boxes.back().text, "无法删除文件:\r\n/Pictures/missing.jpg");
    EXPECT_FALSE(fs::exists(PhoneRoot() / "Pictures/sunset.jpg"));
}

TEST_F(FileManagerTest, AFullPhoneShowsTheFailureAndKeepsWhatWasSent)
{
    sim::PhoneOptions options;
    StartPhone();
    const uint64_t used = phone->WithState([](sim::PhoneState& s) { return s.Files().UsedBytes(); });
    options.storageBytes = static_cast<long>(used + 5000);
    StartPhone(options, sim::Seed::DefaultWhenEmpty);
    const fs::path src = fs::path(t.host.tempFolder) / "src";
    WriteBytes(src / "1.bin", std::string(2000, '1'));
    WriteBytes(src / "2.bin", std::string(2000, '2'));
    WriteBytes(src / "3.bin", std::string(2000, '3'));
    t.host.boxAnswers = {IDABORT};
    UploadFiles(session, std::string("/Sounds"), {(src / "1.bin").string(), (src / "2.bin").string(), (src / "3.bin").string()}, HostQuestions());
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"拷贝文件失败\r\n/Sounds/3.bin"}));
    EXPECT_EQ(t.host.boxes[0].buttons, BoxButtons::AbortRetryIgnore);
    EXPECT_EQ(ReadBytes(PhoneRoot() / "Sounds/1.bin"), std::string(2000, '1'));
    EXPECT_EQ(ReadBytes(PhoneRoot() / "Sounds/2.bin"), std::string(2000, '2'));
    EXPECT_FALSE(fs::exists(PhoneRoot() / "Sounds/3.bin"));
    EXPECT_EQ(Line(4), "共 3 个文件，已完成 2 个文件");
}

TEST_F(FileManagerTest, CancelMidDownloadStopsAndLeavesNoPartialFile)
{
    sim::PhoneOptions options;
    options.bytesPerSecond = 200000;
    StartPhone(options);
    phone->WithState([](sim::PhoneState& s) {
        s.Files().WriteFile("Videos/big.3gp", std::string(300000, 'v'));
        s.Files().WriteFile("Videos/later.3gp", "later");
    });
    t.host.progressHook = CancelWhenBytesMove;
    EXPECT_FALSE(DownloadEntries(session, "/Videos", local, {{"big.3gp", 0, 300000}, {"later.3gp", 0, 5}}, HostQuestions()));
    EXPECT_TRUE(t.host.boxes.empty()); // a cancel never asks
    EXPECT_TRUE(fs::is_empty(local)) << "left: " << fs::directory_iterator(local)->path();
    // The phone is still usable afterwards.
    std::vector<CPhoneFileEntry> listing;
    EXPECT_TRUE(ReadPhoneFolder(session, "/Videos", listing));
}

// After a cancel during the first file, neither file is on the phone, so the partly sent file is
// not kept and the second is never started.
TEST_F(FileManagerTest, CancelMidUploadStops)
{
    sim::PhoneOptions options;
    options.bytesPerSecond = 200000;
    StartPhone(options);
    const fs::path src = fs::path(t.host.tempFolder) / "src";
    WriteBytes(src / "big.bin", std::string(300000, 'b'));
    WriteBytes(src / "small.bin", "s");
    t.host.progressHook = CancelWhenBytesMove;
    UploadFiles(session, std::string("/Videos"), {(src / "big.bin").string(), (src / "small.bin").string()}, HostQuestions());
    EXPECT_TRUE(t.host.boxes.empty());
    EXPECT_FALSE(fs::exists(PhoneRoot() / "Videos/big.bin"));
    EXPECT_FALSE(fs::exists(PhoneRoot() / "Videos/small.bin"));
}

// The first run counts how many requests a whole download adds. The second phone hangs up halfway
// through that count, and the download reports one Ok-only box naming the file.
TEST_F(FileManagerTest, ADroppedLineMidDownloadReportsFailure)
{
    // First count the requests a whole download takes, then drop the line half-way through one.
    auto seed = [](sim::PhoneState& s) { s.Files().WriteFile("Videos/big.3gp", std::string(40000, 'v')); };
    StartPhone();
    phone->WithState(seed);
    const size_t before = phone->Received().size();
    ASSERT_TRUE(DownloadEntries(session, "/Videos", local, {{"big.3gp", 0, 40000}}, HostQuestions()));
    const size_t whole = phone->Received().size();
    fs::remove_all(local);
    fs::create_directories(local);
    t.host.boxes.clear();

    sim::PhoneOptions options;
    options.dropLineAfterRequests = static_cast<long>(before + (whole - before) / 2);
    StartPhone(options, sim::Seed::DefaultWhenEmpty);
    EXPECT_FALSE(DownloadEntries(session, "/Videos", local, {{"big.3gp", 0, 40000}}, HostQuestions()));
    ASSERT_EQ(t.host.boxes.size(), 1u);
    EXPECT_EQ(t.host.boxes[0].text, "拷贝文件失败\r\nbig.3gp");
    EXPECT_EQ(t.host.boxes[0].buttons, BoxButtons::Ok);
    EXPECT_TRUE(fs::is_empty(local));
}

TEST_F(FileManagerTest, AHostileListingWritesNothingOutsideTheFolder)
{
    sim::PhoneOptions options;
    options.hostileListing = true;
    StartPhone(options, sim::Seed::Empty);
    phone->WithState([](sim::PhoneState& s) { s.Files().MakeFolder("Inbox"); });
    const fs::path outer = fs::path(t.host.tempFolder) / "outer";
    const fs::path inner = outer / "into";
    fs::create_directories(inner);
    std::vector<CPhoneFileEntry> listing;
    ASSERT_TRUE(ReadPhoneFolder(session, "/", listing));
    EXPECT_EQ(FolderChildren(listing, true), (std::vector<std::string>{"Inbox"}));
    // Twenty IDIGNORE answers are queued so that any question would let the download go on; the
    // last check shows none was asked.
    t.host.boxAnswers.assign(20, IDIGNORE);
    DownloadEntries(session, "/", inner.string(), listing, HostQuestions());

    // Only the chosen folder holds anything, and every name there is one plain component.
    for (const auto& e : fs::directory_iterator(outer)) EXPECT_EQ(e.path(), inner);
    EXPECT_FALSE(fs::exists(fs::path(t.host.tempFolder) / "escaped.txt"));
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(inner)) {
        const std::string name = e.path().filename().string();
        EXPECT_LE(name.size(), 255u);
        // Each name written must be at most 255 bytes and free of control bytes, DEL and
        // backslashes.
        for (char c : name) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '\\') << name;
        if (e.path().parent_path() == inner) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    // Names with "/" are refused whole (they would name a path on the phone too); the others are
    // made harmless, and the two that differ only in case get two files.
    const std::vector<std::string> expected = {".._escaped-backslash.txt", "Case.txt", "Inbox", "case (2).txt",
                                               "ctl__[2Jname_.txt"};
    // The long name is left out of the exact list and is checked on its own: 236 "n" plus ".txt"
    // is the 240-byte cut.
    std::vector<std::string> shortNames;
    for (const std::string& n : names)
        if (n.size() < 100) shortNames.push_back(n);
    EXPECT_EQ(shortNames, expected);
    EXPECT_EQ(names.size(), expected.size() + 1); // and the long name, cut
    EXPECT_TRUE(fs::exists(inner / (std::string(236, 'n') + ".txt")));
    // The two names that differ only in case each keep their own content, and the later one is
    // numbered "(2)".
    EXPECT_EQ(ReadBytes(inner / "case (2).txt"), "hostile case.txt");
    EXPECT_EQ(ReadBytes(inner / "Case.txt"), "hostile Case.txt");
    EXPECT_FALSE(HasPartFiles(inner));
    EXPECT_TRUE(t.host.boxes.empty());
}

// GetTransferTempFolder appends "calyxa~/" to the temporary folder. The folder it creates allows
// only its owner, and DeleteFolderTree removes the link inside it without following it.
TEST_F(FileManagerTest, TheTransferFolderIsPrivateAndRemovedWhole)
{
    // The temporary folder comes without a trailing separator.
    EXPECT_EQ(GetTransferTempFolder(), t.host.tempFolder + "/calyxa~/");
    ASSERT_TRUE(CreateTransferTempFolder());
    EXPECT_EQ(fs::status(t.host.tempFolder + "/calyxa~").permissions() & fs::perms::all, fs::perms::owner_all);
    const fs::path keep = fs::path(t.host.tempFolder) / "keep";
    WriteBytes(keep / "precious.txt", "keep me");
    WriteBytes(fs::path(t.host.tempFolder) / "calyxa~/a/b.txt", "b");
    fs::create_directory_symlink(keep, fs::path(t.host.tempFolder) / "calyxa~/a/link");
    DeleteFolderTree(GetTransferTempFolder());
    EXPECT_FALSE(fs::exists(t.host.tempFolder + "/calyxa~"));
    EXPECT_EQ(ReadBytes(keep / "precious.txt"), "keep me");

    // A link planted under the folder's name is not used.
    fs::create_directory_symlink(keep, fs::path(t.host.tempFolder) / "calyxa~");
    // Once a link sits under the folder's name, creating the folder fails rather than using it.
    EXPECT_FALSE(CreateTransferTempFolder());
}
