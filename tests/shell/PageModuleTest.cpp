/*
 * Tests the list page base class through two small subclasses: PlainPage keeps every default,
 * while ListPage sorts by an integer key, hides items whose flag is false and records what
 * DeleteItems receives. Items go in through AddItem, which takes ownership and answers a pointer,
 * and RebuildList then orders and filters them into the listed rows that Listed copies out. Link
 * handling, form parsing, deleting with its message boxes and script calls, and the page task are
 * each checked against the TestHost that the fixture installs for every test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "TestHost.h"
#include "WaitFor.h"
#include "shell/PageModule.h"
#include "base/AtoL.h"

namespace {
// Item with an integer sort key and a visibility flag that ListPage reads; an item is shown unless
// the second argument says otherwise.
struct KeyItem : CListItem {
    KeyItem(int k, bool s = true) : key(k), shown(s) {}
    int key;
    bool shown;
};

// A page with every default.
class PlainPage : public CPageModule {
public:
    explicit PlainPage(CWorkSession& session) : CPageModule(session) {}
    const char* GetKey() const override { return "plain"; }
};

// A sorted, filtered list page as the list modules build one.
class ListPage : public CPageModule {
public:
    explicit ListPage(CWorkSession& session) : CPageModule(session) {}
    const char* GetKey() const override { return "list"; }
    // Answers whether unlisted item i goes before already-listed row j. The comparison is strict,
    // so with keys 5, 2, 5 the second 5 never moves ahead of the first.
    int ComesBefore(int i, int j) override
    {
        const int a = Item(ItemAt(static_cast<size_t>(i))).key;
        const int b = Item(ListedAt(static_cast<size_t>(j))).key;
        return m_sortAscending ? a < b : a > b; // 0 for equal keys keeps the items' order
    }
    int IsListed(int i) override { return Item(ItemAt(static_cast<size_t>(i))).shown; }
    // Records the ids and the calling thread so tests can check what DeleteSelected passed on and
    // where it ran; deleteResult sets the answer, 1 unless a test changes it.
    int DeleteItems(const std::vector<int32_t>& ids) override
    {
        deleteThread = std::this_thread::get_id();
        deleted = ids;
        return deleteResult;
    }
    // The cast holds only because every item these tests add to a ListPage is a KeyItem.
    static const KeyItem& Item(const CListItem* item) { return *static_cast<const KeyItem*>(item); }

    std::vector<int32_t> deleted;
    int deleteResult = 1;
    std::thread::id deleteThread;
};

// The page owns the items; the answer points at them.
std::vector<const CListItem*> Fill(CPageModule& page, std::initializer_list<KeyItem> items)
{
    std::vector<const CListItem*> added;
    // Each KeyItem is copied into a new heap object that the page takes; the returned pointers
    // stay valid while the page holds the items.
    for (const auto& item : items) added.push_back(page.AddItem(std::make_unique<KeyItem>(item)));
    return added;
}

std::vector<const CListItem*> Listed(const CPageModule& page)
{
    return {page.ListedItems().begin(), page.ListedItems().end()};
}

class PageModuleTest : public ::testing::Test {
protected:
    ScopedTestHost scoped;
    TestHost& host = scoped.host;
    CWorkSession session;
};

TEST_F(PageModuleTest, DefaultsListInReverseOrder)
{
    PlainPage page(session);
    auto items = Fill(page, {{1}, {2}, {3}});
    page.RebuildList();
    // With no ComesBefore override the page lists in reverse order of insertion: items added as 1,
    // 2, 3 come out as 3, 2, 1.
    EXPECT_EQ(Listed(page), (std::vector<const CListItem*>{items[2], items[1], items[0]}));
}

TEST_F(PageModuleTest, EqualKeysKeepTheirOrderAndFilterApplies)
{
    ListPage page(session);
    auto items = Fill(page, {{5}, {2}, {5}, {9, false}, {2}});
    page.RebuildList();
    // Keys 5, 2, 5, hidden 9, 2 sort to 2, 2, 5, 5: the two 2s keep positions 1 then 4, the 5s
    // keep 0 then 2, and the hidden item is left out, which is why the listed count is 4.
    EXPECT_EQ(Listed(page), (std::vector<const CListItem*>{items[1], items[4], items[0],
                                                           items[2]}));
    Variant count;
    page.GetValue(kGroupListedCount, 0, count);
    EXPECT_EQ(count.AsInt(), 4);
}

TEST_F(PageModuleTest, SortLinksToggleDirectionOnTheSameColumn)
{
    ListPage page(session);
    auto items = Fill(page, {{1}, {3}, {2}});
    page.m_sortColumn = 3;
    // Sorting again by the current column flips the direction and rebuilds the list: with
    // direction 0 the keys 1, 3, 2 list as 3, 2, 1.
    EXPECT_EQ(page.HandleLink("sort=3", ""), 1);
    EXPECT_EQ(page.m_sortAscending, 0);
    EXPECT_EQ(Listed(page), (std::vector<const CListItem*>{items[1], items[2], items[0]}));
    page.HandleLink("sort=3", "");
    EXPECT_EQ(page.m_sortAscending, 1);
    page.HandleLink("sort=3", "");
    // After three toggles the direction is 0, and after switching to column 2 the direction still
    // reads back as 0.
    page.HandleLink("sort=2", "");
    EXPECT_EQ(page.m_sortColumn, 2);
    EXPECT_EQ(page.m_sortAscending, 0);

    Variant column, direction;
    page.GetValue(kGroupSortColumn, 0, column);
    page.GetValue(kGroupSortDirection, 0, direction);
    EXPECT_EQ(column.AsInt(), 2);
    EXPECT_EQ(direction.AsInt(), 0);
}

TEST_F(PageModuleTest, DefaultLinkHandling)
{
    PlainPage page(session);
    EXPECT_EQ(page.HandleLink("index=2", ""), 1);
    EXPECT_EQ(page.m_index, 2u);
    Variant index;
    page.GetValue(kGroupViewIndex, 0, index);
    EXPECT_EQ(index.AsInt(), 2);
    // An index link with no number after the prefix sets the index to 0.
    page.HandleLink("index=", "");
    EXPECT_EQ(page.m_index, 0u);
    // Links the page does not recognize still answer 1 and change nothing.
    EXPECT_EQ(page.HandleLink("whatever", ""), 1);
    EXPECT_EQ(page.HandleLink("Sort=1", ""), 1); // prefixes are case-sensitive
    EXPECT_EQ(page.m_sortColumn, 0);
    Variant none;
    page.GetValue(0, 0, none);
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(PageModuleTest, ParseSelection)
{
    // Only names that start with digits count, and only their leading digits are read: "3x" gives
    // 3 and "007" gives 7. A bare name with no '=' counts, names such as abc or search and an
    // empty name are skipped, 0 is kept, and values above INT32_MAX clamp to it.
    struct Case {
        const char* form;
        std::vector<int32_t> ids;
    } cases[] = {
        {"12=on&abc=on&=x&7=on", {12, 7}},
        {"3x=on", {3}},
        {"", {}},
        {"&&", {}},
        {"5", {5}},
        {"search=12&42=on&", {42}},
        {"99999999999=on", {INT32_MAX}},
        {"007=on&0=on", {7, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        // Starting with -1 proves that ParseSelection appends after ids already present and
        // answers only the number it added.
        std::vector<int32_t> ids{-1};
        EXPECT_EQ(CPageModule::ParseSelection(c.form, ids), static_cast<int>(c.ids.size()));
        std::vector<int32_t> expected{-1};
        expected.insert(expected.end(), c.ids.begin(), c.ids.end());
        EXPECT_EQ(ids, expected); // appended, not replaced
    }
}

TEST_F(PageModuleTest, DeleteSelectedWithoutSelectionAsksForOne)
{
    ListPage page(session);
    // Form names that are not numbers yield no ids, so an information box asks for a selection and
    // DeleteItems is never called.
    EXPECT_EQ(page.DeleteSelected("abc=on"), 0);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "请选中需要删除的项目。");
    EXPECT_EQ(host.boxes[0].icon, BoxIcon::Information);
    EXPECT_TRUE(page.deleted.empty());
}

TEST_F(PageModuleTest, DeleteSelectedAnsweredNoChangesNothing)
{
    ListPage page(session);
    // Queues the answer that the TestHost gives to the next confirmation box.
    host.boxAnswers.push_back(IDNO);
    // Declining the confirmation answers 0 with neither a deletion nor a script call; the box
    // states the three ids counted from the form.
    EXPECT_EQ(page.DeleteSelected("1=on&2=on&3=on"), 0);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "是否删除选中的3个项目？");
    EXPECT_EQ(host.boxes[0].icon, BoxIcon::Question);
    EXPECT_EQ(host.boxes[0].buttons, BoxButtons::YesNo);
    EXPECT_TRUE(page.deleted.empty());
    EXPECT_TRUE(host.scriptCalls.empty());
}

TEST_F(PageModuleTest, DeleteSelectedFailureRerendersThePage)
{
    ListPage page(session);
    page.deleteResult = 0;
    // When DeleteItems answers 0, DeleteSelected answers 1 and sends no script calls; the ids
    // still reached DeleteItems, on a thread other than the test's.
    EXPECT_EQ(page.DeleteSelected("4=on&9=on"), 1);
    EXPECT_EQ(page.deleted, (std::vector<int32_t>{4, 9}));
    EXPECT_NE(page.deleteThread, std::this_thread::get_id());
    EXPECT_TRUE(host.scriptCalls.empty());
}

TEST_F(PageModuleTest, DeleteSelectedSuccessRemovesRowsInPlace)
{
    ListPage page(session);
    // On success the page answers 0 and edits the main view by script: one dR call per deleted id,
    // in form order, with the id as an integer argument, then one sS call with no arguments.
    EXPECT_EQ(page.DeleteSelected("4=on&9=on"), 0);
    ASSERT_EQ(host.scriptCalls.size(), 3u);
    const char* functions[] = {"dR", "dR", "sS"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(host.scriptCalls[i].view, PageView::Main);
        EXPECT_EQ(host.scriptCalls[i].function, functions[i]);
    }
    ASSERT_EQ(host.scriptCalls[0].args.size(), 1u);
    EXPECT_EQ(host.scriptCalls[0].args[0].kind, ScriptArg::Kind::Int);
    EXPECT_EQ(host.scriptCalls[0].args[0].number, 4);
    EXPECT_EQ(host.scriptCalls[1].args[0].number, 9);
    EXPECT_TRUE(host.scriptCalls[2].args.empty());
}

// Counts its own destruction, so a test sees the page free it exactly once.
struct CountedItem : CListItem {
    explicit CountedItem(int& count) : destroyed(count) {}
    ~CountedItem() override { ++destroyed; }
    // Refers to a counter owned by the test, which outlives the page and every item it frees.
    int& destroyed;
};

TEST_F(PageModuleTest, ItemsAreOwnedByThePage)
{
    int destroyed = 0;
    {
        PlainPage page(session);
        const CListItem* a = page.AddItem(std::make_unique<CountedItem>(destroyed));
        const CListItem* b = page.AddItem(std::make_unique<CountedItem>(destroyed));
        // The items are now in the order front, a, b; before any rebuild only the item added in
        // front is listed.
        const CListItem* front = page.AddItemInFront(std::make_unique<CountedItem>(destroyed));
        EXPECT_EQ(page.ItemAt(0), front);
        EXPECT_EQ(Listed(page), (std::vector<const CListItem*>{front})); // listed at once, in front
        page.RebuildList();
        // The default rebuild lists the items in reverse order: b, a, front.
        EXPECT_EQ(Listed(page), (std::vector<const CListItem*>{b, a, front}));

        page.DeleteItem(a); // from the items and the listed rows, freed
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(page.Items().size(), 2u);
        EXPECT_EQ(Listed(page), (std::vector<const CListItem*>{b, front}));
        KeyItem stranger{3};
        page.DeleteItem(&stranger); // not the page's: nothing happens
        EXPECT_EQ(page.Items().size(), 2u);
        EXPECT_EQ(destroyed, 1);
    }
    EXPECT_EQ(destroyed, 3); // the page frees the rest
}

TEST(AtoL, ReadsAsAtolDoes)
{
    struct Case {
        const char* text;
        long value;
    } cases[] = {{"", 0}, {"abc", 0}, {"12ab", 12}, {" -7", -7}, {"+3", 3}, {"5.50.4807", 5},
                 {"99999999999999999999999", LONG_MAX}, {"-99999999999999999999999", LONG_MIN}};
    // AtoL skips leading spaces, takes one sign, stops at the first non-digit ("5.50.4807" gives
    // 5), answers 0 when no digits start the text, and clamps values out of range to LONG_MAX or
    // LONG_MIN.
    for (const auto& c : cases) EXPECT_EQ(AtoL(c.text), c.value) << c.text;
}

// ---- the page task: a job of the session's worker ----

class TaskPage : public PlainPage {
public:
    using PlainPage::PlainPage;
    // Records the thread and whether the session's worker counts as running, then answers twice
    // the argument, so RunTask(21) must give 42.
    int DoTask(intptr_t argument) override
    {
        thread = std::this_thread::get_id();
        running = WorkSession().Worker().IsRunning();
        return static_cast<int>(argument) * 2;
    }
    std::thread::id thread;
    bool running = false;
};

TEST_F(PageModuleTest, PageTaskRunsAsAJobOfTheSessionsWorker)
{
    TaskPage page(session);
    // RunTask runs DoTask as a worker job on another thread and waits for its answer; afterwards
    // the worker is idle again.
    EXPECT_EQ(page.RunTask(21), 42);
    EXPECT_NE(page.thread, std::this_thread::get_id());
    EXPECT_TRUE(page.running);
    EXPECT_FALSE(session.Worker().IsRunning());
}
} // namespace
