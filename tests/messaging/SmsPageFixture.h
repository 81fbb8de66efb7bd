/*
 * Sets up a message page that talks to a fresh virtual phone, then drives it and reads results
 * back for the tests. SetUp writes the host's profile before any phone exists. StartPhone replaces
 * the phone, connects the session's link to it and builds a new page over the session and
 * phonebook. It must run before any helper that touches `page` or `phone`, because those helpers
 * dereference them. TearDown takes these down in the reverse order.
 */
#pragma once
// The message page against the virtual phone (default seed), connected in-process, over a fresh
// data folder; helpers to read the archive and the phone's storages back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestHost.h"
#include "contacts/Phonebook.h"
#include "contacts/RecordFile.h"
#include "link/PhoneSession.h"
#include "link/SerialPort.h"
#include "messaging/SmsPage.h"
#include "messaging/SmsPdu.h"
#include "messaging/SmsRecord.h"
#include "sim/VirtualPhone.h"

struct ArchivedMessage {
    int32_t slot;
    int32_t status;
    std::string address;
    std::string text;
    SystemTime time;
};

class SmsPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        t.host.WriteProfileInt("Settings", "Device", 3);
        // COM3 leads nowhere: the link is connected in-process.
        t.host.WriteProfileString("Ports", "COM3", t.host.tempFolder + "/no-such-port");
    }
    void TearDown() override
    {
        // The page goes first, then the link is dropped, and only then is the phone it talks to
        // destroyed.
        page.reset();
        session.Link().Disconnect();
        phone.reset();
    }

    void StartPhone(const sim::PhoneOptions& options = {})
    {
        // Disconnecting first lets a test call StartPhone again without leaving the link attached
        // to the phone that is about to be replaced.
        session.Link().Disconnect();
        phone = std::make_unique<sim::VirtualPhone>(t.host.tempFolder + "/phone", options, sim::Seed::Default);
        // If the connection fails, the assertion returns from StartPhone early and no new page is
        // built.
        ASSERT_TRUE(session.Link().Connect(std::make_unique<CSerialPort>(phone->OpenInProcess())));
        page = std::make_unique<CSmsPage>(session, phonebook);
    }

    // Returns HandleLink's result unchanged; the tests expect 1 when the page took the link and 0
    // when it refused it.
    int Link(const std::string& params, const std::string& form = std::string())
    {
        return page->HandleLink(params, form);
    }

    std::string Cell(size_t row, int column) { return page->CellText(static_cast<int>(row), column); }
    std::string Text(int group, int item = 0)
    {
        Variant v;
        page->GetValue(group, item, v);
        // A value that is not text becomes a marker string, so a comparison fails visibly instead
        // of reading the wrong type.
        return v.type() == Variant::Type::Text ? v.AsText() : std::string("<not text>");
    }

    // The form of a list with these rows ticked.
    std::string Select(const std::vector<size_t>& rows)
    {
        // Rows index the listed order, which is sorted and searched, and not the stored order. For
        // example, rows {0, 2} give "<id of row 0>=on&<id of row 2>=on".
        std::string form;
        for (size_t r : rows) {
            if (!form.empty()) form += "&";
            form += std::to_string(page->ItemId(page->ListedAt(r))) + "=on";
        }
        return form;
    }
    std::string SelectAll()
    {
        std::vector<size_t> rows;
        // Ticks only the rows currently listed, so after a search it covers just the matches.
        for (size_t r = 0; r < page->ListedItems().size(); ++r) rows.push_back(r);
        return Select(rows);
    }
    // The listed row whose text contains this text.
    size_t RowWith(const std::string& text)
    {
        for (size_t r = 0; r < page->ListedItems().size(); ++r)
            if (page->Listed(r)->GetText().find(text) != std::string::npos) return r;
        // Records the failure but still answers row 0, so the test goes on.
        ADD_FAILURE() << "no row with " << text;
        return 0;
    }

    static std::vector<ArchivedMessage> ReadArchive(const std::string& path = "sms.dat", bool fullPath = false)
    {
        std::vector<ArchivedMessage> out;
        CRecordFile store;
        // A missing or unopenable archive reads back as an empty list.
        if (!store.Open(path, true, kSmsRecordSize, fullPath)) return out;
        SmsRecord record{};
        int32_t cursor = 0;
        while (store.ReadNext(cursor, record)) {
            CSmsPdu pdu;
            // ReadNext has already moved the cursor past this record, so cursor - 1 is handed in
            // as its index and comes back as the slot.
            LoadSmsRecord(record, cursor - 1, pdu);
            out.push_back({pdu.GetIndex(), pdu.GetStatus(), pdu.GetAddress(), pdu.GetText(), pdu.GetTime()});
        }
        return out;
    }

    std::vector<sim::StoredMessage> PhoneMessages(const char* storage = "ME")
    {
        return phone->WithState([&](sim::PhoneState& s) { return s.FindStorage(storage)->Messages(); });
    }
    std::vector<sim::SentMessage> Sent()
    {
        return phone->WithState([](sim::PhoneState& s) { return s.Sent(); });
    }
    std::vector<std::string> AtRequests(const std::string& prefix)
    {
        std::vector<std::string> out;
        for (const sim::ReceivedRequest& r : phone->Received())
            if (r.summary.rfind(prefix, 0) == 0) out.push_back(r.summary);
        return out;
    }
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> out;
        // Texts of the message boxes the host recorded, in the order they were shown.
        for (const RecordedBox& b : t.host.boxes) out.push_back(b.text);
        return out;
    }

    // Declared first, so the host exists before SetUp writes its profile and before StartPhone
    // uses its temp folder.
    ScopedTestHost t;
    CPhoneSession session;
    CPhonebook phonebook;
    std::unique_ptr<sim::VirtualPhone> phone;
    std::unique_ptr<CSmsPage> page;
};
