/*
 * Fixture for phonebook page tests: SeedStore writes contacts into a record file, OpenPage then
 * builds a CCardPage over the session and phonebook and resets its data, and the value, listing
 * and identifier helpers read that page back. Seeding therefore has to come before OpenPage for
 * the page to start from the seeded file. Contacts are plain four-string values that MakeCard
 * turns into CVCard objects. Because t is declared first, the test host is built before session,
 * phonebook and page and is destroyed after them.
 */
#pragma once
// A phonebook page over a fresh data folder, with helpers to seed "pb.dat" and read it back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestHost.h"
#include "contacts/CardPage.h"
#include "contacts/ContactRecord.h"
#include "contacts/Phonebook.h"
#include "contacts/RecordFile.h"
#include "contacts/VCard.h"
#include "link/PhoneSession.h"

// Brace lists elsewhere fill these fields in this order: name, cell, email, home.
struct Contact {
    std::string name, cell, email, home;
};

inline CVCard MakeCard(const Contact& c)
{
    CVCard card;
    card.Name = c.name;
    card.TelCell = c.cell;
    card.Email = c.email;
    card.TelHome = c.home;
    return card;
}

class PhonebookTest : public testing::Test {
protected:
    // Writes the contacts into a store file of the data folder, in order.
    static void SeedStore(const char* file, const std::vector<Contact>& contacts)
    {
        CRecordFile store;
        // ASSERT_TRUE inside a void helper only returns from the helper, so a failure leaves the
        // contacts written so far in the file.
        ASSERT_TRUE(store.Open(file, false, kContactRecordSize, false));
        for (const Contact& c : contacts) {
            CVCard card = MakeCard(c);
            uint8_t record[kContactRecordSize];
            size_t size = sizeof record;
            ASSERT_TRUE(card.Store(record, size));
            int32_t slot = -1;
            // The slot the record went to is not needed; records are appended in the order of the
            // list.
            ASSERT_TRUE(store.Append(record, slot));
        }
    }

    // Every card of a store file, in slot order.
    static std::vector<CVCard> ReadStore(const char* file)
    {
        std::vector<CVCard> cards;
        CRecordFile store;
        // A store that cannot be opened reads as no cards, not as a failure.
        if (!store.Open(file, true, kContactRecordSize, false)) return cards;
        uint8_t record[kContactRecordSize];
        int32_t cursor = 0;
        while (store.ReadNext(cursor, record)) {
            cards.emplace_back();
            // The result of Load is not checked, so an unreadable record still adds a card.
            cards.back().Load(record, sizeof record);
        }
        return cards;
    }

    static std::vector<std::string> Names(const std::vector<CVCard>& cards)
    {
        std::vector<std::string> names;
        for (const CVCard& c : cards) names.push_back(c.Name);
        return names;
    }

    std::vector<std::string> ListedNames() const
    {
        std::vector<std::string> names;
        // Every listed item is cast to CVCard; the page must list nothing else.
        for (size_t i = 0; i < page->ListedItems().size(); ++i) names.push_back(static_cast<CVCard*>(page->Listed(i))->Name);
        return names;
    }

    void OpenPage()
    {
        page = std::make_unique<CCardPage>(session, phonebook);
        page->ResetData();
    }

    std::string Text(int group, int item = 0)
    {
        Variant v;
        page->GetValue(group, item, v);
        // A value of any other type yields "<not text>", so a wrong type shows up as a readable
        // mismatch.
        return v.type() == Variant::Type::Text ? v.AsText() : std::string("<not text>");
    }
    int Int(int group, int item = 0)
    {
        Variant v;
        page->GetValue(group, item, v);
        return v.AsInt();
    }

    // The row identifier of the listed contact with this name.
    int32_t IdOf(const std::string& name)
    {
        for (size_t i = 0; i < page->ListedItems().size(); ++i)
            if (static_cast<CVCard*>(page->Listed(i))->Name == name) return page->ItemId(page->Listed(i));
        // ADD_FAILURE marks the test failed but lets it go on; -1 comes back as the identifier.
        ADD_FAILURE() << "no contact " << name;
        return -1;
    }

    // Declared first, so constructed before and destroyed after every member that follows.
    ScopedTestHost t;
    CPhoneSession session;
    CPhonebook phonebook;
    std::unique_ptr<CCardPage> page;
};
