/*
 * Checks that the virtual phone's whole-store phonebook text parses back into cards. Each test
 * seeds a fresh PhoneState in its own temp folder, renders the phonebook with IrmcWholeStore,
 * splits the text at each "BEGIN:" and feeds each piece to CVCard::ParseText.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "contacts/VCard.h"
#include "sim/IrmcObjects.h"
#include "sim/PhoneState.h"
#include "sim/SeedParts.h"

namespace fs = std::filesystem;

namespace {

// Pieces of a whole-store object, each from one "BEGIN:" to the next.
std::vector<std::string> Pieces(const std::string& store)
{
    std::vector<std::string> pieces;
    for (size_t at = store.find("BEGIN:"); at != std::string::npos;) {
        // Searching from at + 1 finds the next marker rather than the current one; the last piece
        // runs to the end of the text.
        const size_t next = store.find("BEGIN:", at + 1);
        pieces.push_back(store.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    return pieces;
}

class SimWholeStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the trailing X's in place, giving each test its own folder.
        char name[] = "/tmp/calyxa-contacts-sim-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        state = std::make_unique<sim::PhoneState>(folder);
        // Wiped and reseeded so every test starts from the same phonebook.
        state->Wipe();
        sim::SeedContacts(*state);
    }
    void TearDown() override
    {
        // The state is destroyed before the folder it was given is removed.
        state.reset();
        fs::remove_all(folder);
    }

    std::string folder;
    std::unique_ptr<sim::PhoneState> state;
};

// The virtual phone's "telecom/pb.vcf" parses card by card into the right fields.
TEST_F(SimWholeStore, SeededPhonebookParses)
{
    const std::vector<std::string> pieces = Pieces(sim::IrmcWholeStore(state->Phonebook(), 0));
    ASSERT_EQ(pieces.size(), state->Phonebook().Records().size());
    std::vector<CVCard> cards(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_TRUE(cards[i].ParseText(pieces[i])) << pieces[i];
        // Cards follow the phonebook's record order, so piece i carries record i's LUID.
        EXPECT_EQ(cards[i].Luid, state->Phonebook().Records()[i].luid);
    }
    const auto find = [&](const std::string& name) -> const CVCard* {
        for (const CVCard& c : cards)
            if (c.Name == name) return &c;
        // A missing name fails the test and returns null, which skips that name's checks.
        ADD_FAILURE() << "no card " << name;
        return nullptr;
    };
    if (const CVCard* c = find("伟 张")) {
        EXPECT_EQ(c->TelCell, "+8613901234567");
    }
    if (const CVCard* c = find("芳 王")) {
        EXPECT_EQ(c->TelWork, "+861065551234");
        EXPECT_EQ(c->Email, "wangfang@example.cn");
    }
    if (const CVCard* c = find("妈妈")) {
        EXPECT_EQ(c->TelHome, "+861064321234");
    }
    if (const CVCard* c = find("John Smith")) {
        EXPECT_EQ(c->Email, "john.smith@example.com");
    }
    // A card with only a family name gets a leading space, since the given name comes first.
    if (const CVCard* c = find(" Taxi")) {
        EXPECT_EQ(c->TelCell, "+861068373399");
    }
    if (const CVCard* c = find("Voicemail")) {
        EXPECT_EQ(c->TelOther, "+8613800138000"); // a plain TEL
    }
}

TEST_F(SimWholeStore, CardsWithoutLuidAreRefused)
{
    // With 2 as the second argument, the first two pieces are expected to lack a LUID: ParseText
    // refuses them but still fills fields such as Name, and the third piece parses.
    const std::vector<std::string> pieces = Pieces(sim::IrmcWholeStore(state->Phonebook(), 2));
    ASSERT_GT(pieces.size(), 3u);
    CVCard card;
    EXPECT_FALSE(card.ParseText(pieces[0]));
    EXPECT_FALSE(card.Name.empty());
    EXPECT_FALSE(card.ParseText(pieces[1]));
    EXPECT_TRUE(card.ParseText(pieces[2]));
}

} // namespace
