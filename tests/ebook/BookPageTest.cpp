// The book page: opening a text, the statistics rows, merging several files into one book.
#include "BookPageFixture.h"

#include <filesystem>
#include <random>

#include "base/SizeText.h"

namespace {

// Fixed answers of the value query for some negative indexes. A link other than a menu one gives
// 1.
TEST_F(BookPageTest, PageValues)
{
    Variant v;
    page.GetValue(-15, 0, v);
    EXPECT_EQ(v.AsInt(), 350);
    page.GetValue(-11, 0, v);
    EXPECT_EQ(v.AsText(), "打开");
    page.GetValue(-10, 0, v);
    EXPECT_EQ(v.AsText(), "电子书");
    page.GetValue(-2, 0, v);
    EXPECT_EQ(v.AsInt(), -1);
    page.GetValue(-3, 0, v); // the document answers the key, not the module
    EXPECT_STREQ(page.GetKey(), "book");
    EXPECT_EQ(page.HandleLink("other", ""), 1);
}

TEST_F(BookPageTest, WithoutABookOnlyTheInvitation)
{
    EXPECT_EQ(Rows(), (std::vector<Row>{{"请打开需要制作成电子书的文本文件.", ""}}));
}

TEST_F(BookPageTest, CancelledDialogChangesNothing)
{
    // No answer is queued for the open dialog, so it counts as cancelled and HandleLink gives 0.
    EXPECT_EQ(page.HandleLink("menu=0", ""), 0);
    EXPECT_TRUE(page.m_bookPath.empty());
}

TEST_F(BookPageTest, StatisticsOfAText)
{
    // 7 countable units in the first line (a space and punctuation count), 5 in the second
    const std::string text = "你好， 世界！\r\nHello\r\n";
    // The angle brackets in the name come back escaped as &lt; and &gt; in the first row.
    const std::string path = Write("book<1>.txt", text);
    ASSERT_EQ(Open({path}), 1);
    const std::vector<Row> rows = Rows();
    // Eight rows: six figures, then a spacer and the upload link.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0], Row("文件名", t.host.tempFolder + "/book&lt;1&gt;.txt"));
    EXPECT_EQ(rows[1], Row("文件大小", FormatSize(static_cast<uint32_t>(text.size()))));
    // 12 is the first line's 7 plus the second line's 5.
    EXPECT_EQ(rows[2], Row("字数<br>", "12 字(含符号)"));
    EXPECT_EQ(rows[3].first, "电子书大小");
    EXPECT_EQ(rows[3].second, FormatSize(static_cast<uint32_t>(page.m_archiveSize)));
    EXPECT_GT(page.m_archiveSize, 0);
    EXPECT_EQ(rows[4], Row("页数", "1 页"));
    EXPECT_EQ(rows[5], Row("分卷", "1 卷"));
    EXPECT_EQ(rows[6], Row("", " "));
    EXPECT_EQ(rows[7], Row("", "<a href='app://book/menu=1'>制作并上传电子书 &gt;&gt;&gt;</a>"));
    // m_unitCount also holds the two CR LF pairs: 12 + 4 = 16.
    EXPECT_EQ(page.m_unitCount, 16);
    EXPECT_TRUE(Warnings().empty());
}

struct CountCase {
    const char* name;
    std::string text;
    const char* shown;
};

TEST_F(BookPageTest, CharacterCountWithSeparators)
{
    // Counts above 999 get a comma every three digits. The third case holds 1999 bytes, yet only
    // its 999 letters are counted.
    const CountCase cases[] = {
        {"999 has no separator", std::string(999, 'a'), "999 字(含符号)"},
        {"1,000", std::string(1000, 'a'), "1,000 字(含符号)"},
        {"CR and LF are not counted", std::string(999, 'a') + std::string(500, '\r') + std::string(500, '\n'),
         "999 字(含符号)"},
        {"1,234,567", std::string(1234567, 'x'), "1,234,567 字(含符号)"},
    };
    for (const CountCase& c : cases) {
        // Each case writes count.txt over the last one and opens it afresh, which replaces the
        // page's book.
        ASSERT_EQ(Open({Write("count.txt", c.text)}), 1) << c.name;
        EXPECT_EQ(Value("字数<br>"), c.shown) << c.name;
    }
}

TEST_F(BookPageTest, PageCountWithSeparators)
{
    std::string text;
    // 8 * 1234 lines give 1,234 pages, so a page here holds eight such lines.
    for (int i = 0; i < 8 * 1234; ++i) text += "line\r\n";
    ASSERT_EQ(Open({Write("pages.txt", text)}), 1);
    EXPECT_EQ(Value("页数"), "1,234 页");
}

TEST_F(BookPageTest, AnEmptyFileCannotBeOpened)
{
    // Open still gives 1: a file was chosen, and only reading it failed.
    ASSERT_EQ(Open({Write("empty.txt", "")}), 1);
    EXPECT_EQ(Warnings(), std::vector<std::string>{"打开文件失败。"});
    EXPECT_EQ(page.m_charCount, 0);
    EXPECT_EQ(page.m_archiveSize, 0);
    // the name is shown with zero figures and no upload link
    const std::vector<Row> rows = Rows();
    // Six rows, two fewer than the eight shown for a readable text.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[2].second, "0 字(含符号)");
}

TEST_F(BookPageTest, AMissingFileCannotBeOpened)
{
    ASSERT_EQ(Open({Path("missing.txt")}), 1);
    EXPECT_EQ(Warnings(), std::vector<std::string>{"打开文件失败。"});
}

TEST_F(BookPageTest, ABookTooLargeIsRefusedWithoutAnUploadLink)
{
    std::string text;
    std::mt19937 random(3);
    // 3,000,000 random byte pairs, each counted as one character, are more than a book may hold.
    for (int i = 0; i < 3'000'000; ++i) {
        text += static_cast<char>(0xB0 + random() % 0x28);
        text += static_cast<char>(0xA1 + random() % 0x5E);
    }
    ASSERT_EQ(Open({Write("big.txt", text)}), 1);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("电子书太大"), std::string::npos);
    // The archive size stays 0 after the refusal, while the character count is kept for the rows.
    EXPECT_EQ(page.m_archiveSize, 0);
    EXPECT_EQ(page.m_charCount, 3'000'000);
    // No row carries the menu=1 upload link.
    for (const Row& r : Rows()) EXPECT_EQ(r.second.find("menu=1"), std::string::npos);
}

// ---- merge mode ----

struct MergeCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files; // name, content
    std::string book;                                        // the merged "_book.txt"
    // What m_preview must hold: the escaped HTML of the book's first lines.
    std::string preview;
};

TEST_F(BookPageTest, MergedParagraphs)
{
    // In the merged book a paragraph ends in a lone CR, and joined lines run on without a break.
    // The preview shows breaks as <br> and spaces as &nbsp;. In the two-file case the preview is
    // AB, the first file's text only.
    const MergeCase cases[] = {
        {"lines join, an empty line ends the paragraph", {{"a.txt", "A\r\nB\r\n\r\nC\r\n"}}, "AB\rC", "AB<br>C"},
        {"LF-only lines", {{"a.txt", "A\nB\n\nC"}}, "AB\rC", "AB<br>C"},
        {"a full-width space starts a paragraph", {{"a.txt", "A\r\n\xA1\xA1" "B\r\nC\r\n"}},
         "A\r\xA1\xA1" "BC", "A<br>\xA1\xA1" "BC"},
        {"a space starts a paragraph", {{"a.txt", "A\r\n B\r\n"}}, "A\r B", "A<br>&nbsp;B"},
        {"a lone space does not", {{"a.txt", "A\r\n \r\nB\r\n"}}, "A B", "A&nbsp;B"},
        {"leading empty lines", {{"a.txt", "\r\n\r\nX\r\nY\r\n"}}, "X\rY", "X<br>Y"},
        {"two empty lines give two breaks", {{"a.txt", "A\r\n\r\n\r\nB"}}, "A\r\rB", "A<br><br>B"},
        {"text files follow each other", {{"a.txt", "A\r\nB\r\n"}, {"b.txt", "C\r\n\r\nD\r\n"}}, "ABC\rD", "AB"},
        {"preview holds the first four lines", {{"a.txt", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n"}}, "123456", "1234"},
        {"preview is escaped", {{"a.txt", "<b>&\r\n"}}, "<b>&", "&lt;b&gt;&amp;"},
    };
    for (const MergeCase& c : cases) {
        std::vector<std::string> paths;
        for (const auto& f : c.files) paths.push_back(Write(f.first, f.second));
        // true holds Ctrl, so the chosen files are merged into one book.
        ASSERT_EQ(Open(paths, true), 1) << c.name;
        EXPECT_EQ(ReadFileBytes(Path("_book.txt")), c.book) << c.name;
        EXPECT_EQ(page.m_preview, c.preview) << c.name;
        EXPECT_EQ(page.m_bookPath, Path("_book.txt")) << c.name;
        // The merge's working file _temp is gone once the book is written.
        EXPECT_FALSE(std::ifstream(Path("_temp")).good()) << c.name;
    }
}

TEST_F(BookPageTest, HtmlMergeReadsEveryFileThroughTheLoaderWithItsName)
{
    // The test host's loader gives the file's bytes as its text.
    const std::string first = Write("第一章.htm", "Hello\r\nthere");
    const std::string second = Write("two.txt", "World");
    ASSERT_EQ(Open({first, second}, true), 1);
    // With an .htm among them, every file, the .txt too, gets its name without extension in angle
    // brackets and a space. The first file's line break is gone inside Hellothere, and the parts
    // are separated by CR CR LF.
    EXPECT_EQ(ReadFileBytes(Path("_book.txt")), "<第一章> Hellothere\r\r\n<two> World");
    EXPECT_EQ(page.m_preview, "&lt;第一章&gt;&nbsp;Hellothere");
    const std::vector<Row> rows = Rows();
    ASSERT_GE(rows.size(), 8u);
    EXPECT_EQ(rows[6], Row("", " "));
    // Here the eighth row holds the preview under its own label.
    EXPECT_EQ(rows[7], Row("内容", "&lt;第一章&gt;&nbsp;Hellothere"));
}

TEST_F(BookPageTest, AnUnreadableTextFileIsLeftOut)
{
    const std::string a = Write("a.txt", "A\r\n");
    // gone.txt was never written; the merge goes on with the other files.
    ASSERT_EQ(Open({a, Path("gone.txt"), Write("c.txt", "C\r\n")}, true), 1);
    EXPECT_EQ(ReadFileBytes(Path("_book.txt")), "AC");
}

TEST_F(BookPageTest, AnOldMergedBookChosenAgainIsReadWhole)
{
    // Choosing the earlier _book.txt again reads it as input. The result is its text followed by
    // the new one, and no _book.new is left behind.
    const std::string old = Write("_book.txt", "Old\r\n");
    ASSERT_EQ(Open({old, Write("b.txt", "New\r\n")}, true), 1);
    EXPECT_EQ(ReadFileBytes(Path("_book.txt")), "OldNew");
    EXPECT_FALSE(std::ifstream(Path("_book.new")).good());
}

TEST_F(BookPageTest, AMergeThatCannotWriteItsBookStopsSilently)
{
    const std::string a = Write("a.txt", "A\r\n");
    // A folder at _book.new makes writing the merged book fail.
    std::filesystem::create_directory(Path("_book.new")); // a folder where the book is written
    ASSERT_EQ(Open({a, Write("b.txt", "B")}, true), 1);
    // The page keeps the chosen paths joined by '|' and no figures, and shows no warning.
    EXPECT_EQ(page.m_bookPath, a + "|" + Path("b.txt"));
    EXPECT_TRUE(Warnings().empty());
    EXPECT_EQ(page.m_charCount, 0);
}

} // namespace
