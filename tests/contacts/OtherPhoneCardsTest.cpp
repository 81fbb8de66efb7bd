// Cards as other phones and programs write them (tests/data/contacts/real-world/, expected fields in
// real-world-cards.tsv, which the peer check gives python3-vobject and python3-gammu too):
// parameters in any order, UTF-8, Windows-1252, base64, vCard 3.0 TYPE= lists, groups, folded lines.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "contacts/VCard.h"
#include "host/CodePage.h"

namespace {

struct Expected {
    std::string file;
    std::vector<std::string> fields; // name, email, title, org, home, work, cell, fax, other (UTF-8)
};

std::string Read(const std::string& path)
{
    std::ifstream in(std::string(CALYXA_SOURCE_DIR) + "/tests/data/contacts/" + path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<Expected> ReadTable()
{
    std::vector<Expected> rows;
    std::stringstream table(Read("real-world-cards.tsv"));
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream s(line);
        for (std::string cell; std::getline(s, cell, '\t');) cells.push_back(cell);
        cells.resize(10);
        rows.push_back({cells[0], std::vector<std::string>(cells.begin() + 1, cells.end())});
    }
    return rows;
}

class OtherPhoneCards : public ::testing::TestWithParam<Expected> {};

TEST_P(OtherPhoneCards, ReadIntoFields)
{
    const Expected& e = GetParam();
    CVCard card;
    card.ParseText(Read("real-world/" + e.file));
    const std::string got[] = {card.Name,    card.Email,   card.Title,   card.Org,     card.TelHome,
                               card.TelWork, card.TelCell, card.TelFax,  card.TelOther};
    const char* names[] = {"name", "email", "title", "org", "home", "work", "cell", "fax", "other"};
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(GbkToUtf8(got[i]), e.fields[i]) << names[i];
}

INSTANTIATE_TEST_SUITE_P(Table, OtherPhoneCards, ::testing::ValuesIn(ReadTable()), [](const auto& info) {
    std::string name = info.param.file.substr(0, info.param.file.find('.'));
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(OtherPhoneCards, TableIsThere) { EXPECT_GE(ReadTable().size(), 8u); }

// A name outside GBK goes to the phone as UTF-7 (a surrogate pair) and reads back the same bytes.
TEST(OtherPhoneCards, NameOutsideGbkRoundTrips)
{
    CVCard card;
    card.Name = Utf8ToGbk("\xF0\xAA\x9A\xA5\xF0\x9F\x98\x80 \xF0\xA0\x80\x80"); // "𪚥😀 𠀀"
    card.TelCell = "13900000000";
    const std::string text = card.ToText();
    EXPECT_NE(text.find("N;CHARSET=UTF-7;ENCODING=QUOTED-PRINTABLE:+2EDcAA-;+2Gn"), std::string::npos) << text;
    CVCard back;
    back.ParseText(text);
    EXPECT_EQ(back.Name, card.Name);
}
} // namespace
