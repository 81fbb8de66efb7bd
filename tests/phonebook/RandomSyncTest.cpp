// No contact is ever lost: random edits on both sides, synchronised in random directions, leave
// both sides holding exactly what the chosen operations imply.
#include "SyncFixture.h"

#include <cstdlib>
#include <random>

#include "contacts/ContactDlg.h"

namespace {
using Bag = std::multiset<std::string>;

// TelHome is left out, so contacts that differ only in their home number count as the same key.
std::string Key(const CVCard& c) { return c.Name + "|" + c.TelCell + "|" + c.Email; }

// A multiset, so two equal contacts count twice and one loss is noticed.
Bag KeysOf(const std::vector<CVCard>& cards)
{
    Bag bag;
    for (const CVCard& c : cards) bag.insert(Key(c));
    return bag;
}

// Removes one copy only; when the key is absent the assertion fails the test and returns without
// erasing.
void Take(Bag& bag, const std::string& key)
{
    auto it = bag.find(key);
    ASSERT_NE(it, bag.end()) << key;
    bag.erase(it);
}
} // namespace

class RandomSyncTest : public SyncTest {
protected:
    // Small pools of five names, four cells and an email one time in three make equal contacts on
    // both sides likely.
    Contact RandomContact()
    {
        static const char* const names[] = {"Anna", "Bo", "Cai", "Dong Er", "Fang"};
        Contact c;
        c.name = names[Pick(5)];
        c.cell = "139" + std::to_string(Pick(4));
        if (Pick(3) == 0) c.email = "m" + std::to_string(Pick(3)) + "@x.cn";
        return c;
    }
    // Uniform in 0 to n-1; n has to be at least 1.
    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }

    void TypeContact(const Contact& c)
    {
        // The contact is captured by value because the handler runs later, when the page opens the
        // dialog.
        t.host.dialogHandler = [c](DialogModel& model) {
            auto& dialog = dynamic_cast<CContactDlg&>(model);
            dialog.SetText(1019, c.name);
            dialog.SetText(1022, c.cell);
            dialog.SetText(1029, c.email);
            return dialog.OnOk();
        };
    }

    void EditLocally()
    {
        const size_t count = page->Items().size();
        // With no items only an add is possible; 0 adds, 1 edits, 2 deletes.
        const size_t op = count == 0 ? 0 : Pick(3);
        if (op == 0) {
            const Contact c = RandomContact();
            TypeContact(c);
            page->HandleLink("menu=0", "");
            // The expected key is built through MakeCard so it is formed the same way as keys read
            // from cards.
            local.insert(Key(MakeCard(c)));
            return;
        }
        CVCard& card = *page->Card(Pick(count));
        // The identifier and old key are taken before the link changes the card.
        const int32_t id = page->ItemId(&card);
        const std::string before = Key(card);
        if (op == 1) {
            const Contact c = RandomContact();
            TypeContact(c);
            page->HandleLink("edit=" + std::to_string(id), "");
            Take(local, before);
            local.insert(Key(MakeCard(c)));
        } else {
            // Ticking the item in the form for "menu=1" deletes it.
            page->HandleLink("menu=1", std::to_string(id) + "=on");
            Take(local, before);
        }
    }

    void EditOnPhone()
    {
        const std::vector<CVCard> cards = PhoneCards();
        // The phone side gets the same three operations, applied straight to the phone's state.
        const size_t op = cards.empty() ? 0 : Pick(3);
        if (op == 0) {
            const Contact c = RandomContact();
            PhoneAdd(c);
            phoneSide.insert(Key(MakeCard(c)));
            return;
        }
        const CVCard& card = cards[Pick(cards.size())];
        // The old card leaves the expectation for both an update and a removal.
        Take(phoneSide, Key(card));
        if (op == 1) {
            const Contact c = RandomContact();
            PhoneUpdate(card.Luid, c);
            phoneSide.insert(Key(MakeCard(c)));
        } else {
            PhoneRemove(card.Luid);
        }
    }

    // Chooses a direction for every pair, applies the choices through the page's links and
    // updates the expected sides.
    void SyncRandomly()
    {
        std::string toLocal, toPhone, remove;
        // Appends "id=on", with "&" between entries.
        auto tick = [](std::string& form, int32_t id) { form += (form.empty() ? "" : "&") + std::to_string(id) + "=on"; };
        for (const auto& pair : page->Pairs()) {
            // Either side of a pair may be missing; a missing side gets an empty key.
            const std::string l = pair->local ? Key(*static_cast<CVCard*>(pair->local)) : "";
            const std::string p = pair->phone ? Key(*static_cast<CVCard*>(pair->phone.get())) : "";
            switch (Pick(4)) {
            case 0:
                tick(toLocal, pair->id);
                // Copying an absent phone side is still ticked, but the expected local side is
                // left as it was.
                if (!pair->phone) break;
                if (pair->local) Take(local, l);
                local.insert(p);
                break;
            case 1:
                tick(toPhone, pair->id);
                if (!pair->local) break;
                if (pair->phone) Take(phoneSide, p);
                phoneSide.insert(l);
                break;
            case 2:
                // Removing a pair is expected to delete whichever sides it has.
                tick(remove, pair->id);
                if (pair->local) Take(local, l);
                if (pair->phone) Take(phoneSide, p);
                break;
            default: break; // left for a later round
            }
        }
        // Every pair goes into at most one form, so the three requests never overlap.
        if (!toLocal.empty()) page->HandleLink("menu=2", toLocal);
        if (!toPhone.empty()) page->HandleLink("menu=3", toPhone);
        if (!remove.empty()) page->HandleLink("menu=1", remove);
    }

    std::mt19937 rng;
    Bag local, phoneSide;
};

TEST_F(RandomSyncTest, NoContactIsLost)
{
    // The seed can be set in the environment to replay a failing run; otherwise it is fixed.
    const unsigned seed = std::getenv("CALYXA_SYNC_SEED") ? static_cast<unsigned>(std::atoi(std::getenv("CALYXA_SYNC_SEED")))
                                                          : 20261212u;
    rng.seed(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    StartPhone();
    OpenPage();
    // Sixty rounds, each with one to three edits on each side.
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (size_t n = 1 + Pick(3); n > 0; --n) EditLocally();
        for (size_t n = 1 + Pick(3); n > 0; --n) EditOnPhone();
        t.host.boxes.clear();
        // The check returns nonzero when there are pairs to decide on.
        const int checked = page->HandleLink("menu=2", "");
        // No warning box may appear during the check.
        for (const RecordedBox& b : t.host.boxes) ASSERT_NE(b.icon, BoxIcon::Warning) << b.text;
        if (checked) {
            SyncRandomly();
            page->HandleLink("menu=0", ""); // 退出同步
        } else {
            // When the check finds nothing, both expected sides must already be equal.
            EXPECT_EQ(local, phoneSide); // "nothing to synchronise" means the sides agree
        }
        // After each round the store file, the page's items and the phone must all match what the
        // chosen operations imply.
        ASSERT_EQ(KeysOf(ReadStore("pb.dat")), local);
        std::vector<CVCard> items;
        for (size_t i = 0; i < page->Items().size(); ++i) items.push_back(*page->Card(i));
        ASSERT_EQ(KeysOf(items), local);
        ASSERT_EQ(KeysOf(PhoneCards()), phoneSide);
    }
}
