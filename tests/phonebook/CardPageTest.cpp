// The phonebook page without a phone: listing, search, sort, cells, the contact dialog, deletion.
#include "PhonebookFixture.h"

#include <filesystem>

#include "contacts/ContactDlg.h"
#include "contacts/Phonebook.h"

namespace {
// Stored in this order, not by name, so the listing tests exercise sorting and
// EditReplacesTheRecord finds Li Si at store index 1. The fields are name, mobile, e-mail and home
// phone, and Zhang San's e-mail holds markup characters.
const std::vector<Contact> kThree = {
    {"Wang Wu", "13911112222", "wang@example.com", ""},
    {"Li Si", "13800001111", "", "010-1234"},
    {"Zhang San", "13712345678", "z<&>@example.com", ""},
};

// A dialog handler that types the given texts and presses OK (repeating OK is not possible).
std::function<bool(DialogModel&)> TypeInto(std::vector<std::pair<int, std::string>> texts)
{
    // Captures the texts by copy, so the handler stays valid after the caller's list is gone.
    // dynamic_cast throws std::bad_cast if the dialog shown is not a contact dialog, and the
    // handler returns what OnOk returns.
    return [texts](DialogModel& model) {
        auto& dialog = dynamic_cast<CContactDlg&>(model);
        for (const auto& [id, text] : texts) dialog.SetText(id, text);
        return dialog.OnOk();
    };
}
} // namespace

// The store order Wang, Li, Zhang is listed ascending by name, which is column 1 (column 0 is the
// checkbox).
TEST_F(PhonebookTest, ListsTheStoreSortedByName)
{
    SeedStore("pb.dat", kThree);
    OpenPage();
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Li Si", "Wang Wu", "Zhang San"}));
    EXPECT_EQ(Text(kGroupTitle), "通讯录");
    EXPECT_EQ(Text(kGroupCommands), "添加\n删除\n\n同步\n\n导入\n导出\n\nsearch");
    EXPECT_EQ(Text(kGroupHeadings), "checkbox\n姓名\n电子邮件\n职位\n公司\n私人电话\n公司电话\n移动电话\n传真\n其它\ncollapse");
    EXPECT_EQ(Text(kGroupStatusText), "共3个通讯录");
    EXPECT_EQ(Int(kGroupListedCount), 3);
    EXPECT_EQ(Int(kGroupSortColumn), 1);
    // The phonebook reads the page's own item list, which is why FindByNumber only finds contacts
    // while the page exists.
    EXPECT_EQ(phonebook.Items(), &page->Items());
}

TEST_F(PhonebookTest, EmptyStoreSaysNone)
{
    OpenPage();
    EXPECT_EQ(Text(kGroupStatusText), "无通讯录");
}

TEST_F(PhonebookTest, ColumnWidthsFollowTheLayout)
{
    OpenPage();
    // Eleven columns: the checkbox, nine fields and the collapse column. Only the inner widths
    // change between layouts, while both outer columns stay 20.
    const int shortWidths[] = {20, 0, -1, -1, -1, 0, 0, 0, 0, 0, 20};
    const int fullWidths[] = {20, -2, -2, -2, -2, -1, -1, -1, -1, -1, 20};
    Variant collapsed;
    // Row -17 reports the collapsed state. The page opens collapsed, and the "collapses" link
    // switches it to the full widths.
    page->GetValue(-17, 0, collapsed);
    EXPECT_TRUE(collapsed.AsBool());
    for (int c = 0; c < 11; ++c) EXPECT_EQ(Int(kGroupColumnWidth, c), shortWidths[c]) << c;
    EXPECT_EQ(page->HandleLink("collapses", ""), 1);
    for (int c = 0; c < 11; ++c) EXPECT_EQ(Int(kGroupColumnWidth, c), fullWidths[c]) << c;
}

TEST_F(PhonebookTest, SearchAndStatus)
{
    SeedStore("pb.dat", kThree);
    OpenPage();
    // The key occurs inside Li Si's mobile 13800001111 and nowhere else, so a search matches part
    // of a number.
    EXPECT_EQ(page->HandleLink("search", "key=0001111"), 1); // only in a telephone field
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Li Si"});
    EXPECT_EQ(Text(kGroupStatusText), "查找结果: 1/3");
    // Row -18 holds the current key, so the search box shows what was searched for.
    EXPECT_EQ(Text(-18), "0001111");
    EXPECT_EQ(page->HandleLink("search", "key=%D5%C5"), 1); // "张", percent-encoded GBK: none
    EXPECT_EQ(Text(kGroupStatusText), "查找结果: 0/3");
    EXPECT_EQ(page->HandleLink("search", "key=Li+Si"), 1); // the browser posts a space as "+"
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Li Si"});
    EXPECT_EQ(page->HandleLink("search", "nothing"), 0); // a field without "=" is ignored
    // An empty key ends the search: all three rows come back and the status shows the total again
    // instead of found/total.
    EXPECT_EQ(page->HandleLink("search", "key="), 1);
    EXPECT_EQ(ListedNames().size(), 3u);
    EXPECT_EQ(Text(kGroupStatusText), "共3个通讯录");
}

TEST_F(PhonebookTest, SortReversesAndKeepsEqualsInStoreOrder)
{
    SeedStore("pb.dat", {{"B", "1", "same", ""}, {"A", "2", "same", ""}, {"C", "3", "other", ""}});
    OpenPage();
    // Traced: the page starts ascending by name, so sort=1 on the same column reverses it to C, B,
    // A. sort=2 changes the column but keeps the descending order, so the two "same" e-mails come
    // before "other", with B before A as in the store. A second sort=2 turns the order ascending:
    // C, then B and A, still in store order.
    EXPECT_EQ(page->HandleLink("sort=1", ""), 1);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(page->HandleLink("sort=2", ""), 1); // e-mail, still descending
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(page->HandleLink("sort=2", ""), 1);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(PhonebookTest, CellsAreTextExceptTheNameLink)
{
    SeedStore("pb.dat", {{"", "+86<139>", "", ""}, {"A&B", "1", "x<y>@z", ""}});
    OpenPage();
    // With names ascending, the nameless contact sorts first, so row 0 is that contact and its id
    // goes into the edit link.
    const int32_t noName = page->ItemId(page->Listed(0));
    std::string cell;
    // Column 1 is an edit=<id> link even without a name, and shows "[无]" in place of the name.
    page->GetCellText(0, 1, cell);
    EXPECT_EQ(cell, "<a href='app://card/edit=" + std::to_string(noName) + "'>[无]</a>");
    page->GetCellText(0, 7, cell);
    EXPECT_EQ(cell, "+86<139>");
    page->GetCellText(1, 1, cell);
    // Inside the link markup the name's "&" is escaped.
    EXPECT_NE(cell.find("A&amp;B"), std::string::npos);
    page->GetCellText(1, 2, cell);
    EXPECT_EQ(cell, "x<y>@z"); // text: the page escapes it (see below)
    page->GetCellText(1, 0, cell);
    EXPECT_EQ(cell, "checkbox");
    // Column -2 gives the item id. Column -3 gives a summary of only the non-empty fields, each
    // with its heading, separated by CR.
    page->GetCellText(1, -2, cell);
    EXPECT_EQ(cell, std::to_string(page->ItemId(page->Listed(1))));
    page->GetCellText(1, -3, cell);
    EXPECT_EQ(cell, "姓名: A&B\r电子邮件: x<y>@z\r移动电话: 1");
    // What reaches the page: the name link is markup, every other cell text the page escapes.
    Variant v;
    page->GetValue(0, 1, v);
    EXPECT_TRUE(v.IsMarkup());
    for (int column : {0, 2, 7, -2, -3}) {
        page->GetValue(0, column, v);
        EXPECT_FALSE(v.IsMarkup()) << column;
    }
    page->GetValue(0, 7, v);
    EXPECT_EQ(v.AsText(), "+86<139>");
    // In markup every field is escaped, numbers too.
    page->GetCellText(0, -1, cell);
    EXPECT_NE(cell.find("+86&lt;139&gt;"), std::string::npos);
}

TEST_F(PhonebookTest, AddThroughTheDialog)
{
    OpenPage();
    // Controls 1019, 1022 and 1029 take name, mobile and e-mail, as the stored record below shows.
    // Menu item 0 adds a contact and returns 0 even when one is added.
    t.host.dialogHandler = TypeInto({{1019, "  Zhao Liu  "}, {1022, "139-0000 1111"}, {1029, "a@b.c"}});
    EXPECT_EQ(page->HandleLink("menu=0", ""), 0);
    ASSERT_EQ(page->Items().size(), 1u);
    const auto stored = ReadStore("pb.dat");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].Name, "Zhao Liu");
    EXPECT_EQ(stored[0].TelCell, "13900001111"); // the masked edit let only digits through
    EXPECT_EQ(stored[0].Email, "a@b.c");
    // The page is told about the new row with "aR" carrying the new item's id, and then "sS".
    ASSERT_EQ(t.host.scriptCalls.size(), 2u);
    EXPECT_EQ(t.host.scriptCalls[0].function, "aR");
    EXPECT_EQ(t.host.scriptCalls[0].args[0].number, page->ItemId(page->Item(0)));
    EXPECT_EQ(t.host.scriptCalls[1].function, "sS");
}

TEST_F(PhonebookTest, AddedContactGoesWhereTheSortAndSearchPutIt)
{
    struct Case {
        const char* name;
        const char* search;      // form of the search, or null
        const char* sort;        // link of a sort, or null
        const char* added;
        int position;            // -1: not listed
        std::vector<std::string> listed;
    } cases[] = {
        {"by name", nullptr, nullptr, "Ma Liu", 1, {"Li Si", "Ma Liu", "Wang Wu", "Zhang San"}},
        {"by name, last", nullptr, nullptr, "Zz", 3, {"Li Si", "Wang Wu", "Zhang San", "Zz"}},
        {"descending", nullptr, "sort=1", "Ma Liu", 2, {"Zhang San", "Wang Wu", "Ma Liu", "Li Si"}},
        {"search matches", "key=an", nullptr, "Dan", 0, {"Dan", "Wang Wu", "Zhang San"}},
        {"search does not match", "key=an", nullptr, "Li Liu", -1, {"Wang Wu", "Zhang San"}},
    };
    // In the descending case "Ma Liu" falls between Wang Wu and Li Si, at position 2. With the
    // search "an" only names containing it are listed, so "Dan" goes first and "Li Liu" gets no
    // row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store file is removed first, so each case starts from the same three seeded
        // contacts.
        std::filesystem::remove(*t.host.documentsFolder + "/Calyxa for T610/pb.dat");
        SeedStore("pb.dat", kThree);
        OpenPage();
        if (c.sort) page->HandleLink(c.sort, "");
        if (c.search) page->HandleLink("search", c.search);
        // Cleared after the sort and the search, so only the calls made by the add are counted.
        t.host.scriptCalls.clear();
        t.host.dialogHandler = TypeInto({{1019, c.added}});
        EXPECT_EQ(page->HandleLink("menu=0", ""), 0);
        EXPECT_EQ(ListedNames(), c.listed);
        ASSERT_FALSE(t.host.scriptCalls.empty());
        EXPECT_EQ(t.host.scriptCalls.back().function, "sS");
        if (c.position < 0) {
            EXPECT_EQ(t.host.scriptCalls.size(), 1u); // no row for the page
            continue;
        }
        ASSERT_EQ(t.host.scriptCalls.size(), 2u);
        const RecordedScriptCall& add = t.host.scriptCalls[0];
        EXPECT_EQ(add.function, "aR");
        ASSERT_EQ(add.args.size(), 2u);
        EXPECT_EQ(add.args[1].number, c.position);
        EXPECT_EQ(add.args[0].number, page->ItemId(page->Listed(static_cast<size_t>(c.position))));
    }
}

TEST_F(PhonebookTest, DialogRefusesAnEmptyName)
{
    OpenPage();
    // A dialog built directly checks the name rule on its own: a blank name fails OnOk, beeps once
    // and moves focus to the name control.
    CContactDlg dialog(nullptr);
    dialog.SetText(1019, "   ");
    EXPECT_FALSE(dialog.OnOk());
    EXPECT_EQ(t.host.beeps, 1);
    EXPECT_EQ(dialog.FocusControl(), CContactDlg::kNameControl);
    // A handler that returns false stands for a cancelled dialog, and afterwards no contact
    // exists.
    t.host.dialogHandler = [](DialogModel&) { return false; }; // cancelled
    EXPECT_EQ(page->HandleLink("menu=0", ""), 0);
    EXPECT_TRUE(page->Items().empty());
}

TEST_F(PhonebookTest, DialogFiltersAndLimits)
{
    const auto& controls = CContactDlg::Controls();
    struct Case {
        int index;
        std::string typed, kept;
    } cases[] = {
        {0, std::string(40, 'x'), std::string(30, 'x')},
        {2, "一二三四五六七八", "一二三四五六七"}, // 15 bytes: the eighth character would be cut in half
        {3, "a b~\x01张", "a b~张"},
        {4, "+86 (10) 1234-5678#*", "+861012345678#*"},
    };
    // Filter is applied per control description. Case 0 caps the text at 30 bytes, case 3 drops
    // the control byte 0x01, and case 4 removes spaces, brackets and hyphens but keeps +, # and *.
    for (const Case& c : cases)
        EXPECT_EQ(CContactDlg::Filter(controls[static_cast<size_t>(c.index)], c.typed), c.kept) << controls[c.index].label;
}

TEST_F(PhonebookTest, EditReplacesTheRecord)
{
    SeedStore("pb.dat", kThree);
    OpenPage();
    const int32_t id = IdOf("Li Si");
    t.host.dialogHandler = TypeInto({{1022, "13800009999"}});
    // The edit link carries the item id. The record keeps its store place (index 1), and the page
    // gets "uR" for that id instead of a new row.
    EXPECT_EQ(page->HandleLink("edit=" + std::to_string(id), ""), 0);
    EXPECT_EQ(ReadStore("pb.dat")[1].TelCell, "13800009999");
    ASSERT_EQ(t.host.scriptCalls.size(), 1u);
    EXPECT_EQ(t.host.scriptCalls[0].function, "uR");
    EXPECT_EQ(t.host.scriptCalls[0].args[0].number, id);

    t.host.scriptCalls.clear();
    t.host.dialogHandler = TypeInto({}); // OK without a change writes nothing
    EXPECT_EQ(page->HandleLink("edit=" + std::to_string(id), ""), 0);
    EXPECT_TRUE(t.host.scriptCalls.empty());
}

TEST_F(PhonebookTest, DeleteTicked)
{
    SeedStore("pb.dat", kThree);
    OpenPage();
    const std::string form = std::to_string(IdOf("Zhang San")) + "=on&" + std::to_string(IdOf("Li Si")) + "=on";
    // The first answer declines, so nothing is removed, but the question counts both ticked ids.
    // With the answer list then empty, the second request carries out the deletion.
    t.host.boxAnswers = {IDNO};
    EXPECT_EQ(page->HandleLink("menu=1", form), 0);
    EXPECT_EQ(t.host.boxes.back().text, "是否删除选中的2个项目？");
    EXPECT_EQ(page->Items().size(), 3u);

    EXPECT_EQ(page->HandleLink("menu=1", form), 0); // rows removed in place
    EXPECT_EQ(Names(ReadStore("pb.dat")), std::vector<std::string>{"Wang Wu"});
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Wang Wu"});
    // One "dR" for each removed row, then "sS".
    EXPECT_EQ(t.host.scriptCalls.size(), 3u); // dR, dR, sS

    // A form with no ticked id only asks the user to select items first.
    EXPECT_EQ(page->HandleLink("menu=1", "search=x"), 0);
    EXPECT_EQ(t.host.boxes.back().text, "请选中需要删除的项目。");
}

TEST_F(PhonebookTest, FindContactByNumber)
{
    SeedStore("pb.dat", {{"Home", "", "", "+86-10-62345678"}, {"Cell", "+8613912345678", "", ""}});
    OpenPage();
    struct Case {
        const char* number;
        const char* found; // nullptr: none
    } cases[] = {
        {"13912345678", "Cell"},
        {"+8613912345678", "Cell"},
        {"0013912345678", nullptr}, // "+1 391...": another country code is another number
        {"62345678", "Home"},       // 8 bytes are enough
        {"2345678", nullptr},       // 7 bytes are never looked up
        {"13900000000", nullptr},
    };
    // "+8613912345678" is found from its national form, and the home number "+86-10-62345678" from
    // its last eight digits.
    for (const Case& c : cases) {
        const CVCard* card = phonebook.FindByNumber(c.number);
        if (c.found) {
            ASSERT_NE(card, nullptr) << c.number;
            EXPECT_EQ(card->Name, c.found) << c.number;
        } else {
            EXPECT_EQ(card, nullptr) << c.number;
        }
    }
    // Destroying the page leaves the phonebook with no items, so lookups return null.
    page.reset();
    EXPECT_EQ(phonebook.Items(), nullptr);
    EXPECT_EQ(phonebook.FindByNumber("13912345678"), nullptr);
}
