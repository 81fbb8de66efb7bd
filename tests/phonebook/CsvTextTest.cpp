#include <gtest/gtest.h>

#include "contacts/ContactFields.h"
#include "contacts/CsvText.h"

using Cells = std::vector<std::string>;

TEST(CsvText, Lines)
{
    struct Case {
        const char* name;
        std::string text;
        Cells lines;
    } cases[] = {
        {"CR LF lines", "a,b\r\nc,d\r\n", {"a,b", "c,d"}},
        {"blank lines and runs of CR LF are skipped", "\r\n\r\na\r\n\r\n\r\nb", {"a", "b"}},
        {"LF inside a CR LF file becomes a space", "\"x\ny\",z\r\nw\r\n", {"\"x y\",z", "w"}},
        {"LF only file still has lines", "a,b\nc,d\n", {"a,b", "c,d"}},
        {"lines are trimmed", "  a  \r\n \t \r\nb", {"a", "b"}},
        {"CR only file", "a\rb\r", {"a", "b"}},
        {"empty", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCsvLines(c.text), c.lines) << c.name;
}

TEST(CsvText, Cells)
{
    struct Case {
        const char* name;
        const char* line;
        Cells cells;
    } cases[] = {
        {"plain", "a,b,c", {"a", "b", "c"}},
        {"quoted comma stays in the cell, quotes become trimmed spaces", "\"Li, Wei\",\"139\"", {"Li, Wei", "139"}},
        {"empty cells in the middle", "a,,c", {"a", "", "c"}},
        {"trailing comma adds no cell", "a,b,", {"a", "b"}},
        {"unbalanced quote runs to the end", "\"a,b,c", {"a,b,c"}},
        {"spaces around cells", " a , \" b \" ", {"a", "b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCsvCells(c.line), c.cells) << c.name;
}

TEST(CsvText, HeadingInAnotherOrderAndCase)
{
    std::array<const char*, kCsvFieldCount> labels = kContactFieldLabels;
    labels[8] = "Other"; // a Latin label shows the case rule
    const CsvHeading h = ReadCsvHeading({"移动电话", "OTHER", "姓名"}, labels);
    EXPECT_EQ(h.columns[6], 0);
    EXPECT_EQ(h.columns[8], 1);
    EXPECT_EQ(h.columns[0], 2);
    EXPECT_EQ(h.columns[1], -1);
    EXPECT_EQ(h.matched, 3);
    EXPECT_EQ(h.bad, 0);
}

TEST(CsvText, BadHeadingListStopsAtNine)
{
    Cells cells{"姓名"};
    for (int i = 1; i <= 12; ++i)
        cells.push_back("X" + std::to_string(i));
    const CsvHeading h = ReadCsvHeading(cells, kContactFieldLabels);
    EXPECT_EQ(h.matched, 1);
    EXPECT_EQ(h.bad, 12);
    std::string expected = "指定的CSV文件中有以下字段无效：\r\n\r\n";
    for (int i = 1; i <= 9; ++i)
        expected += "  X" + std::to_string(i) + "\r\n";
    expected += "  ...\r\n";
    EXPECT_EQ(h.badList, expected);
}

TEST(CsvText, DuplicateHeadingLaterWins)
{
    const CsvHeading h = ReadCsvHeading({"姓名", "传真", "姓名"}, kContactFieldLabels);
    EXPECT_EQ(h.columns[0], 2);
}

TEST(CsvText, WriteCell)
{
    std::string out;
    WriteCsvCell(out, " Zhang San ", true);
    WriteCsvCell(out, "", false);
    WriteCsvCell(out, "   ", false);
    WriteCsvCell(out, "a\"b", false);
    EXPECT_EQ(out, "\"Zhang San\",,,\"a\"b\"");
}

TEST(CsvText, CompareNoCaseKeepsDoubleByteWhole)
{
    EXPECT_EQ(CompareNoCaseMb("Email", "EMAIL"), 0);
    EXPECT_NE(CompareNoCaseMb("姓名", "姓"), 0);
    // 0xC1 0x41 is a GBK character whose trail byte is "A"; it must not fold to 0xC1 0x61.
    EXPECT_NE(CompareNoCaseMb("\xC1\x41", "\xC1\x61"), 0);
}
