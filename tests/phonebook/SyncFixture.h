#pragma once
// The phonebook page against the virtual phone, connected in-process.
#include "PhonebookFixture.h"

#include <algorithm>
#include <filesystem>

#include "link/EnsureConnected.h"
#include "link/SerialPort.h"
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
        TheLink().Disconnect();
        phone.reset();
    }

    // Starts (or restarts, keeping its state) the phone and connects the link to it.
    void StartPhone(const sim::PhoneOptions& options = {}, sim::Seed seed = sim::Seed::Empty)
    {
        TheLink().Disconnect();
        phone.reset();
        phone = std::make_unique<sim::VirtualPhone>(m_folder, options, seed);
        ASSERT_TRUE(TheLink().Connect(std::make_unique<CSerialPort>(phone->OpenInProcess())));
    }

    std::string PhoneAdd(const Contact& c)
    {
        const std::string text = MakeCard(c).ToText();
        return phone->WithState([&](sim::PhoneState& s) { return s.Phonebook().Add(text); });
    }
    void PhoneUpdate(const std::string& luid, const Contact& c)
    {
        const std::string text = MakeCard(c).ToText();
        phone->WithState([&](sim::PhoneState& s) { return s.Phonebook().Update(luid, text); });
    }
    void PhoneRemove(const std::string& luid)
    {
        phone->WithState([&](sim::PhoneState& s) { return s.Phonebook().Remove(luid); });
    }
    // The phone's records as cards, with their LUIDs.
    std::vector<CVCard> PhoneCards()
    {
        std::vector<CVCard> cards;
        phone->WithState([&](sim::PhoneState& s) {
            for (const sim::IrmcRecord& r : s.Phonebook().Records()) {
                cards.emplace_back();
                cards.back().ParseText(r.text);
                cards.back().Luid = r.luid;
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
        for (const SyncPair* p : page->m_pairs)
            out.push_back((p->local ? static_cast<CVCard*>(p->local)->Name : "-") + "|" +
                          (p->phone ? static_cast<CVCard*>(p->phone.get())->Name : "-"));
        return out;
    }
    // The form that ticks these pairs (by position in m_pairs).
    std::string Tick(std::initializer_list<size_t> positions) const
    {
        std::string form;
        for (size_t i : positions) {
            if (!form.empty()) form += "&";
            form += std::to_string(page->m_pairs.at(i)->id) + "=on";
        }
        return form;
    }
    std::string TickAll() const
    {
        std::string form;
        for (const SyncPair* p : page->m_pairs) form += (form.empty() ? "" : "&") + std::to_string(p->id) + "=on";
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
