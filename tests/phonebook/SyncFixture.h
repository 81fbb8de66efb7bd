#pragma once
// The phonebook page against the virtual phone, connected in-process.
#include "PhonebookFixture.h"

#include <algorithm>
#include <filesystem>

#include "host/CodePage.h"
#include "link/PhoneSession.h"
#include "link/SerialPort.h"
#include "sim/VObjectText.h"
#include "sim/VirtualPhone.h"

class SyncTest : public PhonebookTest {
protected:
    void SetUp() override
    {
        m_folder = t.host.tempFolder + "/phone";
        t.host.WriteProfileInt("Settings", "Device", 3);
        // COM3 leads nowhere: the link is connected in-process before each use.
        t.host.WriteProfileString("Ports", "COM3", t.host.tempFolder + "/no-such-port");
    }
    void TearDown() override
    {
        session.Link().Disconnect();
        phone.reset();
    }

    // Starts (or restarts, keeping its state) the phone and connects the link to it.
    void StartPhone(const sim::PhoneOptions& options = {}, sim::Seed seed = sim::Seed::Empty)
    {
        session.Link().Disconnect();
        phone.reset();
        phone = std::make_unique<sim::VirtualPhone>(m_folder, options, seed);
        ASSERT_TRUE(session.Link().Connect(std::make_unique<CSerialPort>(phone->OpenInProcess())));
    }

    // The phone's side is written and read by the phone's own vCard code, never by the client's
    // codec: a fault of that codec cannot hide by being on both sides.
    // "San Zhang" is N:Zhang;San, as the phone keeps names.
    static std::string PhoneCardText(const Contact& c)
    {
        const size_t space = c.name.find(' ');
        const std::string given = GbkToUtf8(c.name.substr(0, space));
        const std::string family = space == std::string::npos ? std::string() : GbkToUtf8(c.name.substr(space + 1));
        std::string text = "BEGIN:VCARD\r\nVERSION:2.1\r\n" + sim::VObjectLine("N", {family, given});
        if (!c.email.empty()) text += sim::VObjectLine("EMAIL;INTERNET", {GbkToUtf8(c.email)});
        if (!c.home.empty()) text += sim::VObjectLine("TEL;HOME", {GbkToUtf8(c.home)});
        if (!c.cell.empty()) text += sim::VObjectLine("TEL;CELL", {GbkToUtf8(c.cell)});
        return text + "END:VCARD\r\n";
    }
    static std::string PhoneValue(const std::string& text, const std::string& property, size_t component = 0)
    {
        std::vector<std::string> components;
        if (!sim::ReadVObjectProperty(text, property, components) || component >= components.size()) return {};
        return Utf8ToGbk(components[component]);
    }
    std::string PhoneAdd(const Contact& c)
    {
        const std::string text = PhoneCardText(c);
        return phone->WithState([&](sim::PhoneState& s) { return s.Phonebook().Add(text); });
    }
    void PhoneUpdate(const std::string& luid, const Contact& c)
    {
        const std::string text = PhoneCardText(c);
        phone->WithState([&](sim::PhoneState& s) { return s.Phonebook().Update(luid, text); });
    }
    void PhoneRemove(const std::string& luid)
    {
        phone->WithState([&](sim::PhoneState& s) { return s.Phonebook().Remove(luid); });
    }
    // The phone's records as cards, with their LUIDs (the fields the scenarios use).
    std::vector<CVCard> PhoneCards()
    {
        std::vector<CVCard> cards;
        phone->WithState([&](sim::PhoneState& s) {
            for (const sim::IrmcRecord& r : s.Phonebook().Records()) {
                CVCard& card = cards.emplace_back();
                const std::string family = PhoneValue(r.text, "N", 0);
                card.Name = PhoneValue(r.text, "N", 1) + (family.empty() ? "" : " " + family);
                card.TelCell = PhoneValue(r.text, "TEL;CELL");
                card.TelHome = PhoneValue(r.text, "TEL;HOME");
                card.Email = PhoneValue(r.text, "EMAIL;INTERNET");
                card.Luid = r.luid;
            }
        });
        return cards;
    }
    uint32_t PhoneCounter()
    {
        return phone->WithState([](sim::PhoneState& s) { return s.Phonebook().ChangeCounter(); });
    }

    // The OBEX requests the phone received since the last clear, as summaries.
    std::vector<std::string> ObexRequests()
    {
        std::vector<std::string> out;
        for (const sim::ReceivedRequest& r : phone->Received())
            if (r.kind == sim::ReceivedRequest::Kind::Obex) out.push_back(r.summary);
        return out;
    }
    bool SawFullRead()
    {
        for (const std::string& r : ObexRequests())
            if (r.ends_with(" telecom/pb.vcf")) return true;
        return false;
    }

    // The check (link "menu=2"); its result.
    int Check()
    {
        phone->ClearReceived();
        t.host.boxes.clear();
        return page->HandleLink("menu=2", "");
    }
    bool BoxShown(const std::string& text) const
    {
        for (const RecordedBox& b : t.host.boxes)
            if (b.text == text) return true;
        return false;
    }

    // Pairs as "local|phone" names ("-" for a missing side).
    std::vector<std::string> Pairs() const
    {
        std::vector<std::string> out;
        for (const auto& p : page->Pairs())
            out.push_back((p->local ? static_cast<CVCard*>(p->local)->Name : "-") + "|" +
                          (p->phone ? static_cast<CVCard*>(p->phone.get())->Name : "-"));
        return out;
    }
    // The form that ticks these pairs (by position in the pairs).
    std::string Tick(std::initializer_list<size_t> positions) const
    {
        std::string form;
        for (size_t i : positions) {
            if (!form.empty()) form += "&";
            form += std::to_string(page->Pairs().at(i)->id) + "=on";
        }
        return form;
    }
    std::string TickAll() const
    {
        std::string form;
        for (const auto& p : page->Pairs()) form += (form.empty() ? "" : "&") + std::to_string(p->id) + "=on";
        return form;
    }

    bool MirrorExists() const
    {
        return std::filesystem::exists(*t.host.documentsFolder + "/Calyxa for T610/pb.cache");
    }

    static constexpr const char* kFirstTime = "这可能是第一次进行通讯录同步，需要比较长的时间。";
    static constexpr const char* kNothing = "没有需要同步的通讯录。";

    std::string m_folder;
    std::unique_ptr<sim::VirtualPhone> phone;
};
