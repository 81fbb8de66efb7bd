// The rules of the tree and the list, and the local names made from phone names.
#include <gtest/gtest.h>

#include "filemanager/FolderItems.h"
#include "filemanager/TransferNames.h"
#include "host/CodePage.h"

namespace {

// One row of the SafeLocalName table; the label becomes the test's name through the lambda at the
// end of the instantiation, so each label must be unique and made of identifier characters.
struct NameCase {
    const char* label;
    std::string phone;
    std::string local; // "" refused
};

class SafeNames : public testing::TestWithParam<NameCase> {};

// SafeLocalName's whole result is compared with the row, so a name the function refuses shows up
// here as the empty string.
TEST_P(SafeNames, Map)
{
    EXPECT_EQ(SafeLocalName(GetParam().phone), GetParam().local);
}

// Worked rows: "../x" keeps its dots, but the separator becomes "_", giving ".._x". The 300 "n"
// plus ".jpeg" row is cut to 235 "n" so that, with the 5-byte extension, it is 240 bytes. In the
// long-extension row, "a." plus 238 "e" is also 240, so the cut falls inside the extension itself.
INSTANTIATE_TEST_SUITE_P(
    Table, SafeNames,
    testing::Values(NameCase{"plain", "photo.jpg", "photo.jpg"}, NameCase{"chinese", "海滩.jpg", "海滩.jpg"},
                    NameCase{"empty", "", ""}, NameCase{"dot", ".", ""}, NameCase{"dotdot", "..", ""},
                    NameCase{"three_dots", "...", "..."}, NameCase{"hidden", ".profile", ".profile"},
                    NameCase{"parent_path", "../x", ".._x"}, NameCase{"absolute", "/etc/passwd", "_etc_passwd"},
                    NameCase{"backslash", "..\\x", ".._x"}, NameCase{"newline", "a\nb", "a_b"},
                    NameCase{"escape", "\x1b[31m", "_[31m"}, NameCase{"delete", "a\x7f", "a_"},
                    // a lead byte cut short, and a lone byte that leads nothing
                    NameCase{"cut_lead", "a\xba", "a_"}, NameCase{"lone_80", "\x80x", "_x"},
                    // GBK "\x81\x5c" is one character whose second byte is a backslash in ASCII
                    NameCase{"trail_backslash", "\x81\x5c.txt", "\x81\x5c.txt"},
                    NameCase{"four_byte", "\x95\x32\x82\x36", "\x95\x32\x82\x36"},
                    NameCase{"c1_control", "a\x81\x30\x81\x30", "a_"},
                    NameCase{"long_keeps_extension", std::string(300, 'n') + ".jpeg", std::string(235, 'n') + ".jpeg"},
                    NameCase{"long_long_extension", "a." + std::string(300, 'e'), "a." + std::string(238, 'e')}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

// 100 copies are 300 bytes in UTF-8, and the cut leaves 80 characters, which is 240 UTF-8 bytes.
// The same 80 characters are 160 bytes locally, so the limit is measured on the UTF-8 form and not
// on the local bytes.
TEST(SafeNames, ChineseNamesAreCutByTheirUtf8Length)
{
    std::string name;
    for (int i = 0; i < 100; ++i) name += "字"; // 3 bytes each in UTF-8
    const std::string local = SafeLocalName(name);
    EXPECT_EQ(GbkToUtf8(local).size(), 240u);
    EXPECT_EQ(local.size(), 160u);
}

// Collisions are counted per folder and without regard to case, so "A.TXT" takes "(2)" after
// "a.txt". The number goes before the extension and keeps climbing, and "/e" starts its own set. A
// name with no extension, or one that only starts with a dot, gets the number at its end.
TEST(UniqueNames, CollisionsOfOneRunGetNumbers)
{
    CUniqueNames names;
    EXPECT_EQ(names.Claim("/d", "a.txt"), "a.txt");
    EXPECT_EQ(names.Claim("/d", "A.TXT"), "A (2).TXT");
    EXPECT_EQ(names.Claim("/d", "a.txt"), "a (3).txt");
    EXPECT_EQ(names.Claim("/e", "a.txt"), "a.txt");
    EXPECT_EQ(names.Claim("/d", "folder"), "folder");
    EXPECT_EQ(names.Claim("/d", "folder"), "folder (2)");
    EXPECT_EQ(names.Claim("/d", ".hidden"), ".hidden");
    EXPECT_EQ(names.Claim("/d", ".hidden"), ".hidden (2)");
}

// A space is allowed, but a slash, ".." or the empty name is refused.
TEST(PhoneNames, OneComponentOnly)
{
    EXPECT_TRUE(IsSinglePhoneName("a b"));
    EXPECT_FALSE(IsSinglePhoneName("a/b"));
    EXPECT_FALSE(IsSinglePhoneName(".."));
    EXPECT_FALSE(IsSinglePhoneName(""));
}

// Components are joined behind a leading "/", and no components give the root alone.
TEST(FolderItems, PathsOfTreeItems)
{
    EXPECT_EQ(FolderItemPath({}), "/");
    EXPECT_EQ(FolderItemPath({"Pictures", "Holiday"}), "/Pictures/Holiday");
}

// The indexes are 0 "TeleCom", 1 "sounds", 2 "Pictures", 3 "a.txt", 4 "..", 5 "x/y". The tree
// drops the file, "..", and "x/y", sorts without regard to case, and hides "TeleCom" (spelled in
// mixed case) only when told it is at the root. The root list keeps indexes 1 to 5, so only index
// 0 is dropped there. Below the root, all six are listed.
TEST(FolderItems, TelecomIsHiddenOnlyAtTheRoot)
{
    const std::vector<CPhoneFileEntry> listing = {
        {"TeleCom", 1, 0}, {"sounds", 1, 0}, {"Pictures", 1, 0}, {"a.txt", 0, 3}, {"..", 1, 0}, {"x/y", 1, 0}};
    EXPECT_EQ(FolderChildren(listing, true), (std::vector<std::string>{"Pictures", "sounds"}));
    EXPECT_EQ(FolderChildren(listing, false), (std::vector<std::string>{"Pictures", "sounds", "TeleCom"}));
    EXPECT_EQ(ListedEntries(listing, "/"), (std::vector<size_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(ListedEntries(listing, "/Pictures/").size(), 6u);
}

TEST(FolderItems, SizeTexts)
{
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0 KB"}, {1, "1 KB"}, {1024, "1 KB"}, {1025, "2 KB"}, {1234567, "1,206 KB"}, {-1, "4,194,304 KB"}};
    for (const auto& [size, text] : cases) EXPECT_EQ(FileSizeText(size), text) << size;
}

// A folder sorts before a file when ascending and after it when descending. Column 0 compares
// names without regard to case ("alpha" before "Beta"), and column 1 compares sizes (10 before
// 2000). Column 2 is given the type texts "image" and "Text", and expects "image" first even
// though "T" is the lower byte.
TEST(FolderItems, SortingPutsFoldersFirstAscendingAndLastDescending)
{
    const CPhoneFileEntry folder{"Zeta", 1, 0}, file{"alpha.txt", 0, 10}, big{"Beta.txt", 0, 2000};
    EXPECT_LT(CompareListed(folder, file, "", "", 0, true), 0);
    EXPECT_GT(CompareListed(folder, file, "", "", 0, false), 0);
    EXPECT_LT(CompareListed(file, big, "", "", 0, true), 0); // without regard to case
    EXPECT_LT(CompareListed(file, big, "", "", 1, true), 0);
    EXPECT_GT(CompareListed(file, big, "", "", 1, false), 0);
    EXPECT_LT(CompareListed(file, big, "image", "Text", 2, true), 0);
    EXPECT_EQ(CompareListed(file, file, "", "", 0, true), 0);
}

// With a nonzero selection the text gives the selected count; with none it gives the total.
TEST(FolderItems, StatusTexts)
{
    EXPECT_EQ(ListStatusText(3, 10), "选定 3 个对象");
    EXPECT_EQ(ListStatusText(0, 10), "10 个对象");
}

} // namespace
