// The composer's rules: the counter, the recipients text, the recent list in the profile.
#include <memory>
#include <gtest/gtest.h>

#include "TestHost.h"
#include "contacts/ObjectItem.h"
#include "contacts/Phonebook.h"
#include "contacts/VCard.h"
#include "messaging/ComposerDlg.h"

namespace {
// Concatenates unit n times; any n of zero or less gives an empty string.
std::string Repeat(const std::string& unit, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i) text += unit;
    return text;
}
} // namespace

// One character outside ASCII drops the single-part limit from 160 to 70, as "mixed" shows: "你好
// ok" counts 5 characters against 70. Past the limit, the counter stops showing "count/limit" and
// shows the count with the number of parts instead. For example, 161 ASCII characters give 2
// parts, 307 give 3, and 71 Chinese characters give 2.
TEST(Composer, CounterCountsBytesOrCharactersAndParts)
{
    const struct {
        const char* name;
        std::string text;
        const char* counter;
    } cases[] = {
        {"empty", "", "0/160 字"},
        {"160 ASCII", Repeat("a", 160), "160/160 字"},
        {"161 ASCII", Repeat("a", 161), "161 字，共 2 条"},
        {"307 ASCII", Repeat("a", 307), "307 字，共 3 条"},
        {"70 Chinese", Repeat("汉", 70), "70/70 字"},
        {"71 Chinese", Repeat("汉", 71), "71 字，共 2 条"},
        {"mixed", "你好 ok", "5/70 字"},
    };
    // The case name is streamed into the failure message so that a failing row can be told apart.
    for (const auto& c : cases) EXPECT_EQ(CComposerDlg::CounterFor(c.text), c.counter) << c.name;
}

TEST(Composer, CounterStartsWithTheDialogTextUntilTheTextChanges)
{
    ScopedTestHost t;
    CPhonebook phonebook;
    CComposerDlg empty(phonebook, "", "");
    // A fresh dialog shows its own starting text, not the computed counter.
    EXPECT_EQ(empty.CounterText(), "0/160 (英文)");
    empty.SetText("a");
    EXPECT_EQ(empty.CounterText(), "1/160 字");
    empty.SetText("");
    // Once the text has been set, the computed form stays, even when the text is emptied again.
    EXPECT_EQ(empty.CounterText(), "0/160 字");
    CComposerDlg forwarded(phonebook, "", "你好");
    // A preset text is counted from construction, so no SetText is needed to get the computed
    // form.
    EXPECT_EQ(forwarded.CounterText(), "2/70 字");
}

TEST(Composer, RecipientsTextGivesTheNumbersWithoutNames)
{
    // Recipients are split on ';' and trimmed, and any part in angle brackets is dropped. Entries
    // left empty vanish, and so does one that is only a name, as in the second call.
    EXPECT_EQ(CComposerDlg::SplitRecipients("13900000000 <Zhang San>; ;10086"),
              (std::vector<std::string>{"13900000000", "10086"}));
    EXPECT_EQ(CComposerDlg::SplitRecipients(" ;; <nobody>"), std::vector<std::string>{});
    EXPECT_EQ(CComposerDlg::SplitRecipients("  +8613912345678  "), std::vector<std::string>{"+8613912345678"});
}

TEST(Composer, RecentListMovesRepeatsToTheTopIgnoresCaseAndKeeps25)
{
    ScopedTestHost t;
    CPhonebook phonebook;
    auto confirm = [&](const std::string& recipients) {
        CComposerDlg composer(phonebook, recipients, "hi");
        ASSERT_EQ(composer.OnSend(), CComposerDlg::Confirm::Accepted);
    };
    // Sends to thirty distinct numbers, 13800001001 to 13800001030, each one an Accepted send.
    // Only the newest 25 are kept, so num1 is …1030, num25 is …1006, and num26 is never written.
    for (int i = 1; i <= 30; ++i) confirm("1380000" + std::to_string(1000 + i));
    auto& section = t.host.profile["Recipients"];
    EXPECT_EQ(section["num1"], "13800001030");
    EXPECT_EQ(section["num25"], "13800001006");
    EXPECT_EQ(section.count("num26"), 0u);

    confirm("13800001010"); // already in the list: moves to the top, nothing falls off
    EXPECT_EQ(section["num1"], "13800001010");
    EXPECT_EQ(section["num2"], "13800001030");
    EXPECT_EQ(section["num25"], "13800001006");

    confirm("abc@example.com");
    confirm("ABC@Example.com"); // the same without regard to case: one entry
    // The later spelling replaces the earlier one and keeps its own case, so the pair takes one
    // slot and 13800001010 drops to num2.
    EXPECT_EQ(section["num1"], "ABC@Example.com");
    EXPECT_EQ(section["num2"], "13800001010");

    CComposerDlg composer(phonebook, "", "");
    const std::vector<std::string> recent = composer.RecentTexts();
    ASSERT_EQ(recent.size(), 25u);
    EXPECT_EQ(recent.front(), "ABC@Example.com");
    // With no preset recipients, focus stays off the text field.
    EXPECT_FALSE(composer.FocusOnText());
}

TEST(Composer, PresetNumbersShowTheirPhonebookNames)
{
    ScopedTestHost t;
    CPhonebook phonebook;
    ItemList contacts;
    auto card = std::make_unique<CVCard>();
    card->Name = "张三";
    card->TelCell = "13912345678";
    contacts.push_back(std::make_unique<CObjectItem>(std::move(card)));
    // The contact's cell number is 13912345678. The stored "+8613912345678" below is still shown
    // with that contact's name, while "10086" has no contact and is shown bare.
    phonebook.Publish(&contacts);
    t.host.profile["Recipients"]["num1"] = "+8613912345678";
    t.host.profile["Recipients"]["num2"] = "10086";

    CComposerDlg composer(phonebook, "13912345678", "Re: hi");
    EXPECT_EQ(composer.RecipientsText(), "13912345678 <张三>");
    // With recipients given, focus goes to the text.
    EXPECT_TRUE(composer.FocusOnText());
    EXPECT_EQ(composer.RecentTexts(), (std::vector<std::string>{"+8613912345678 <张三>", "10086"}));

    // The picker replaces the text with its own.
    t.host.dialogHandler = [](DialogModel& model) {
        EXPECT_STREQ(model.Kind(), "recipients");
        // The handler accepts without changing the model, so the recipients text comes back as it
        // was.
        return true;
    };
    composer.PickRecipients();
    EXPECT_EQ(composer.RecipientsText(), "13912345678 <张三>");
}
