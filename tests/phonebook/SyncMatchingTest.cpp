/*
 * Exercises MatchForSync through a comparison of name and number only. Each case gives both lists
 * and the pairs expected as {local, phone} indexes, with -1 for a missing side. It also gives the
 * phone indexes expected as identical copies, which get no pair. The last test takes two equal
 * phone copies to show which end of the list the search starts from.
 */
#include <gtest/gtest.h>

#include <string>

#include "contacts/SyncMatching.h"

namespace {
// A record reduced to what the comparison looks at.
struct Rec {
    std::string name;
    std::string number;
};

// Gives the matcher its three answers: -1 when the names differ (never paired), 0 when name and
// number both agree (identical), 1 when only the number differs (paired as a change).
int CompareRecs(const Rec& a, const Rec& b)
{
    if (a.name != b.name) return -1;
    return a.number == b.number ? 0 : 1;
}

SyncMatch Match(const std::vector<Rec>& local, const std::vector<Rec>& phone)
{
    return MatchForSync(local.size(), phone.size(),
                        [&](size_t l, size_t p) { return CompareRecs(local[l], phone[p]); });
}
} // namespace

TEST(SyncMatching, Scenarios)
{
    struct Case {
        const char* name;
        std::vector<Rec> local, phone;
        std::vector<MatchedPair> pairs;
        std::vector<int> identical;
    } cases[] = {
        {"identical sides", {{"A", "1"}, {"B", "2"}}, {{"B", "2"}, {"A", "1"}}, {}, {0, 1}},
        {"renamed on the phone gives two single pairs", {{"A", "1"}}, {{"A2", "1"}}, {{0, -1}, {-1, 0}}, {}},
        {"number changed gives one pair", {{"A", "1"}}, {{"A", "9"}}, {{0, 0}}, {}},
        {"two local of one name against one phone", {{"A", "1"}, {"A", "2"}}, {{"A", "9"}}, {{1, 0}, {0, -1}}, {}},
        {"identical wins over same name", {{"A", "1"}, {"A", "2"}}, {{"A", "1"}}, {{1, -1}}, {0}},
        {"leftovers keep list order, local first", {{"C", ""}, {"D", ""}}, {{"E", ""}, {"F", ""}},
         {{0, -1}, {1, -1}, {-1, 0}, {-1, 1}}, {}},
        {"both empty", {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        const SyncMatch m = Match(c.local, c.phone);
        EXPECT_EQ(m.pairs, c.pairs) << c.name;
        EXPECT_EQ(m.identicalPhone, c.identical) << c.name;
    }
}

TEST(SyncMatching, SearchesFromTheEnd)
{
    // Two identical phone copies: the last one is taken out, the first stays as a phone-only pair.
    const SyncMatch m = Match({{"A", "1"}}, {{"A", "1"}, {"A", "1"}});
    // Index 1 is the later of the two copies.
    EXPECT_EQ(m.identicalPhone, std::vector<int>{1});
    EXPECT_EQ(m.pairs, (std::vector<MatchedPair>{{-1, 0}}));
}
