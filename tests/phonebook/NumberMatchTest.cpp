// Naming a number after a contact: exact beats same country code beats last digits; a tie names nobody.
#include "PhonebookFixture.h"

#include "contacts/NumberMatch.h"
#include "contacts/Phonebook.h"

TEST(NumberMatch, Table)
{
    struct Case {
        const char* number;
        const char* stored;
        NumberMatch match;
    } cases[] = {
        {"+46701234567", "+46701234567", NumberMatch::Exact},
        {"+46701234567", "+46 70-123 45 67", NumberMatch::Exact},          // separators do not count
        {"0046701234567", "+46701234567", NumberMatch::Exact},             // "00" is "+"
        {"+46701234567", "+46 (0)70 1234567", NumberMatch::SameCountry},   // trunk 0 written in
        {"+8613912345678", "13912345678", NumberMatch::LastDigits},        // with and without country code
        {"13912345678", "+8613912345678", NumberMatch::LastDigits},
        {"+46701234567", "0701234567", NumberMatch::LastDigits},           // national form with trunk 0
        {"62345678", "+86-10-62345678", NumberMatch::LastDigits},          // local number without area code
        {"010-62345678", "62345678", NumberMatch::LastDigits},
        {"+46701234567", "+8613901234567", NumberMatch::None},             // same last 8, other country
        {"+46701234567", "13801234567", NumberMatch::None},                // foreign number, local contact
        {"+8613901234567", "+8613801234567", NumberMatch::None},           // same country, other subscriber
        {"0013912345678", "+8613912345678", NumberMatch::None},            // "+1 391...", not China
        {"13900000000", "13912345678", NumberMatch::None},
        {"2345678", "2345678", NumberMatch::None},                         // 7 characters are never matched
        {"", "", NumberMatch::None},
        {"+", "+", NumberMatch::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchNumbers(c.number, c.stored), c.match) << c.number << " / " << c.stored;
}

TEST_F(PhonebookTest, TheBestMatchNamesTheSenderAndATieNamesNobody)
{
    SeedStore("pb.dat", {{"Zhang Wei", "+8613901234567", "", ""},
                         {"Anna Berg", "+46701234567", "", ""},
                         {"Local", "", "", "010-62345678"},
                         {"Li Si", "13811112222", "", ""},
                         {"Li Si Office", "", "", "+8613811112222"},
                         {"Dad", "", "", "+861087654321"},
                         {"Mum", "", "", "+861087654321"},
                         {"Twin", "13955556666", "", ""},
                         {"Twin", "139-5555-6666", "", ""}});
    OpenPage();
    struct Case {
        const char* number;
        const char* found; // nullptr: the number is shown
    } cases[] = {
        {"+46701234567", "Anna Berg"},    // exact, though Zhang Wei comes first and shares the last 8
        {"+8613901234567", "Zhang Wei"},
        {"+44 7701 234567", nullptr},      // same last 8 as both, other country
        {"62345678", "Local"},            // last digits where nothing better exists
        {"+8613811112222", "Li Si Office"}, // exact beats with-and-without country code
        {"13811112222", "Li Si"},
        {"+861087654321", nullptr},        // a shared home number: a tie of two names
        {"87654321", nullptr},
        {"13955556666", "Twin"},           // a contact entered twice is no tie

    };
    for (const Case& c : cases) {
        const CVCard* card = phonebook.FindByNumber(c.number);
        if (c.found) {
            ASSERT_NE(card, nullptr) << c.number;
            EXPECT_EQ(card->Name, c.found) << c.number;
        } else {
            EXPECT_EQ(card, nullptr) << c.number << " found " << card->Name;
        }
    }
}
