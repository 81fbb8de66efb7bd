// CSV export and import of the phonebook page through the file dialogs.
#include "PhonebookFixture.h"

#include <fstream>
#include <iterator>

#include "host/CodePage.h"

namespace {
// Reads the whole file as raw bytes, and a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps the CR LF line ends exactly as given.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Fixture(const char* name) { return std::string(CALYXA_SOURCE_DIR) + "/tests/data/phonebook/" + name; }
} // namespace

// Import writes the bytes to in.csv. ImportPath queues the path as the open-file dialog's answer
// and runs menu item 3, the import. Both return what HandleLink returns: 1 after an import that
// went ahead, 0 after a failure or a refusal.
class CsvTest : public PhonebookTest {
protected:
    // Runs the import of a file with these bytes.
    int Import(const std::string& bytes)
    {
        const std::string path = t.host.tempFolder + "/in.csv";
        WriteFile(path, bytes);
        return ImportPath(path);
    }
    int ImportPath(const std::string& path)
    {
        t.host.openFileAnswers.push_back({path});
        return page->HandleLink("menu=3", "");
    }
};

TEST_F(CsvTest, ExportWritesHeadingAndTrimmedQuotedCells)
{
    // The spaces around " Zhang San " are trimmed, and empty fields are written as bare empty
    // cells.
    SeedStore("pb.dat", {{" Zhang San ", "139", "", ""}, {"Li Si", "", "li@x.cn", "010"}, {"Wang", "1", "", ""}});
    OpenPage();
    const std::string path = t.host.tempFolder + "/out.csv";
    t.host.saveFileAnswers.push_back(path);
    t.host.statusTexts.clear();
    EXPECT_EQ(page->HandleLink("menu=4", ""), 0);
    EXPECT_EQ(ReadFile(path), "\"姓名\",\"电子邮件\",\"职位\",\"公司\",\"私人电话\",\"公司电话\",\"移动电话\",\"传真\",\"其它\"\r\n"
                              "\"Zhang San\",,,,,,\"139\",,\r\n"
                              "\"Li Si\",\"li@x.cn\",,,\"010\",,,,\r\n"
                              "\"Wang\",,,,,,\"1\",,\r\n");
    // Progress is reported per contact as a whole percent of three: 1/3 gives 33 and 2/3 gives 66.
    const std::vector<std::string> progress(t.host.statusTexts.begin(), t.host.statusTexts.begin() + 3);
    EXPECT_EQ(progress, (std::vector<std::string>{"导出通讯录，已完成33%...", "导出通讯录，已完成66%...",
                                                  "导出通讯录，已完成100%..."}));
}

TEST_F(CsvTest, ExportThenImportAddsNothing)
{
    SeedStore("pb.dat", {{"Zhang San", "139", "z@x.cn", ""}, {"李四", "138", "", "010-1"}});
    OpenPage();
    const std::string path = t.host.tempFolder + "/round.csv";
    t.host.saveFileAnswers.push_back(path);
    page->HandleLink("menu=4", "");
    // Every imported line equals a stored contact, so none is added, though the import still
    // reports 1.
    EXPECT_EQ(ImportPath(path), 1);
    EXPECT_EQ(page->Items().size(), 2u);
    EXPECT_EQ(ReadStore("pb.dat").size(), 2u);
}

TEST_F(CsvTest, HeadingsInAnyOrderQuotedCommasShortLinesDuplicates)
{
    OpenPage();
    // Headings map to fields by label in any order. The short second line fills only the first
    // column and leaves the name empty, and the third line repeats the first.
    EXPECT_EQ(Import("移动电话,姓名,公司\r\n"
                     "13900000001,\"Zhao, Liu\",\"Acme, Inc\"\r\n"
                     "13900000002\r\n"
                     "13900000001,\"Zhao, Liu\",\"Acme, Inc\"\r\n"),
              1);
    const auto stored = ReadStore("pb.dat");
    ASSERT_EQ(stored.size(), 2u); // the repeated line is dropped
    EXPECT_EQ(stored[0].Name, "Zhao, Liu");
    EXPECT_EQ(stored[0].Org, "Acme, Inc");
    EXPECT_EQ(stored[0].TelCell, "13900000001");
    EXPECT_EQ(stored[1].Name, "");
    EXPECT_EQ(stored[1].TelCell, "13900000002");
    EXPECT_EQ(ListedNames().size(), 2u);
}

TEST_F(CsvTest, LfOnlyFileImports)
{
    OpenPage();
    EXPECT_EQ(Import("姓名,移动电话\nA,1\nB,2\n"), 1);
    EXPECT_EQ(Names(ReadStore("pb.dat")), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(t.host.boxes.empty());
}

TEST_F(CsvTest, BadHeadingsAskFirst)
{
    OpenPage();
    std::string heading = "姓名";
    // Twelve unknown headings follow 姓名, but the question lists only nine and then "...".
    for (int i = 1; i <= 12; ++i) heading += ",Col" + std::to_string(i);
    t.host.boxAnswers = {IDNO};
    // Declining leaves the store empty. Accepting imports the rows through the one known column.
    EXPECT_EQ(Import(heading + "\r\nA\r\n"), 0);
    ASSERT_EQ(t.host.boxes.size(), 1u);
    std::string expected = "指定的CSV文件中有以下字段无效：\r\n\r\n";
    for (int i = 1; i <= 9; ++i) expected += "  Col" + std::to_string(i) + "\r\n";
    expected += "  ...\r\n\r\n是否继续? ";
    EXPECT_EQ(t.host.boxes[0].text, expected);
    EXPECT_EQ(t.host.boxes[0].icon, BoxIcon::Question);
    EXPECT_TRUE(ReadStore("pb.dat").empty());

    t.host.boxAnswers = {IDYES};
    EXPECT_EQ(Import(heading + "\r\nA\r\n"), 1);
    EXPECT_EQ(Names(ReadStore("pb.dat")), std::vector<std::string>{"A"});
}

TEST_F(CsvTest, Failures)
{
    OpenPage();
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"no known heading", "Name,Phone\r\nA,1\r\n", "导入失败：指定的CSV文件中没有有效字段。"},
        {"empty file", "", "读取文件" + t.host.tempFolder + "/in.csv失败"},
    };
    for (const Case& c : cases) {
        t.host.boxes.clear();
        // Each failing import returns 0 and shows exactly one warning box.
        EXPECT_EQ(Import(c.bytes), 0) << c.name;
        ASSERT_EQ(t.host.boxes.size(), 1u) << c.name;
        EXPECT_EQ(t.host.boxes[0].text, c.message) << c.name;
        EXPECT_EQ(t.host.boxes[0].icon, BoxIcon::Warning) << c.name;
    }
    t.host.boxes.clear();
    // A file that does not exist gives a different message from an empty one.
    EXPECT_EQ(ImportPath(t.host.tempFolder + "/missing.csv"), 0);
    EXPECT_EQ(t.host.boxes.at(0).text, "从 " + t.host.tempFolder + "/missing.csv\r\n导入通讯录失败");
    EXPECT_EQ(page->HandleLink("menu=3", ""), 0); // dialog cancelled: nothing shown
    // Exporting into a folder that does not exist fails when the file is created.
    t.host.saveFileAnswers.push_back(t.host.tempFolder + "/no/such/folder.csv");
    EXPECT_EQ(page->HandleLink("menu=4", ""), 0);
    EXPECT_EQ(t.host.boxes.back().text, "创建文件失败！");
}

TEST_F(CsvTest, SpreadsheetFileInGbk)
{
    OpenPage();
    // The fixture is GBK with CR LF line ends, and the quoted comma in the company name stays
    // inside its cell.
    t.host.boxAnswers = {IDYES}; // it has a column the phonebook does not know
    EXPECT_EQ(ImportPath(Fixture("spreadsheet-gbk-crlf.csv")), 1);
    const auto stored = ReadStore("pb.dat");
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].Name, "张三");
    EXPECT_EQ(stored[0].TelCell, "13912345678");
    EXPECT_EQ(stored[0].Org, "北京奥维乐, 有限公司");
    EXPECT_EQ(stored[1].Name, "李四");
    EXPECT_EQ(stored[1].Email, "lisi@example.com");
    EXPECT_EQ(stored[2].Name, "王五");
    EXPECT_EQ(stored[2].TelHome, "010-62345678");
}
