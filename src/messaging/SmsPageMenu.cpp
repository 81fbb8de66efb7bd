// A message's pop-up menu and its commands: reply, forward, edit and send, send again, send the
// stored message, delete; and the composer's result for the page.
#include <cstdio>

#include "host/Host.h"
#include "link/PhoneSession.h"
#include "messaging/MessageService.h"
#include "messaging/SmsPage.h"
#include "messaging/SmsPdu.h"
#include "messaging/SmsSender.h"
#include "shell/CalyxaDoc.h"
#include "shell/MessageBoxes.h"

namespace {
// The command that MenuFor pairs with each entry; kNone entries do nothing when chosen, since they
// fall to the default case.
enum Command { kNone = 0, kReply = 1, kEditAndSend = 2, kSendStored = 3, kForward = 4, kDelete = 6 };

struct MenuEntry {
    const char* text;
    Command command;
};

// The menu depends on the status. For an unsent message, "send" uses the stored copy only on the
// phone or the SIM; a message in the archive or a file has no phone index, so it goes back to the
// composer. An unknown status offers only delete.
std::vector<MenuEntry> MenuFor(int32_t status, bool onPhone)
{
    switch (status) {
    case 0:
    // An empty text with kNone is placed between entries.
    case 1: return {{"答复", kReply}, {"转发", kForward}, {"", kNone}, {"删除", kDelete}};
    case 2:
        return {{"编辑并发送", kEditAndSend}, {"发送", onPhone ? kSendStored : kEditAndSend}, {"", kNone},
                {"转发", kForward}, {"", kNone}, {"删除", kDelete}};
    case 3: return {{"再次发送", kEditAndSend}, {"转发", kForward}, {"", kNone}, {"删除", kDelete}};
    default: return {{"删除", kDelete}};
    }
}
} // namespace

int CSmsPage::ItemMenu(int32_t id)
{
    const CSmsItem* item = FindItem(id);
    if (!item) return 0;
    const CSmsPdu* pdu = &item->pdu;
    // onPhone is true for the phone and SIM folders only.
    const std::vector<MenuEntry> entries = MenuFor(pdu->GetStatus(), m_index <= kFolderSim);
    std::vector<std::string> texts;
    for (const MenuEntry& e : entries) texts.push_back(e.text);
    const int chosen = TheHost().PopupMenu(texts);
    // The choice is 1-based; 0 or anything past the entries cancels.
    if (chosen <= 0 || static_cast<size_t>(chosen) > entries.size()) return 0;
    // Copies: the message may be gone once a command has run.
    const std::string address = pdu->GetAddress();
    const std::string text = pdu->GetText();
    switch (entries[static_cast<size_t>(chosen - 1)].command) {
    // Reply addresses the sender and prefixes "Re: "; forward leaves the recipients empty and
    // prefixes "Fw: ".
    case kReply: return Compose(address, "Re: " + text);
    case kEditAndSend: return Compose(address, text);
    case kForward: return Compose(std::string(), "Fw: " + text);
    case kSendStored: return SendStored(id);
    case kDelete: {
        if (TheHost().MessageBox("是否删除短消息:\r\n" + address + "\r\n" + text, BoxIcon::Question,
                                 BoxButtons::YesNo) != IDYES)
            return 0;
        const std::vector<int32_t> ids{id};
        // The row is removed from the view only when DeleteItems succeeded.
        if (RunPageTask([this, &ids] { return DeleteItems(ids); }) == 0) return 1;
        RemoveRows(ids);
        return 0;
    }
    default: return 0;
    }
}

int CSmsPage::SendStored(int32_t id)
{
    const CSmsItem* item = FindItem(id);
    // A message without a place on the phone (index below 0) cannot be sent as stored.
    if (!item || item->pdu.GetIndex() < 0) return 0;
    const CSmsPdu* pdu = &item->pdu;
    const std::string address = pdu->GetAddress();
    if (TheHost().MessageBox("是否发送短消息:\r\n" + address + "\r\n" + pdu->GetText(), BoxIcon::Question,
                             BoxButtons::YesNo) != IDYES)
        return 0;
    // The phone index is taken before the task runs, so the task does not read the item.
    const unsigned index = static_cast<unsigned>(pdu->GetIndex());
    return RunPageTask([this, index, &address] {
        if (!m_session.EnsureConnected()) return 0;
        SetStatusText("发送短消息到 %s...", address.c_str());
        CMessageService service(m_session.Link());
        // Sends from the storage of the folder shown, selecting it first.
        const auto sent = service.SendStored(static_cast<int>(m_index), index);
        if (!sent) {
            SetStatusText(nullptr);
            ShowWarning(sent.error().UserText("发送失败。"));
            return 0;
        }
        // The phone marks it sent: the folder is read again.
        return OpenFolder(m_index);
    });
}

int CSmsPage::Compose(const std::string& recipients, const std::string& text)
{
    // If composing is cancelled or fails, nothing is refreshed. Afterwards only the archive folder
    // is read again; other folders stay as they were.
    if (!ComposeAndSend(m_session, m_phonebook, recipients, text)) return 0;
    if (m_index != kFolderArchive) return 0;
    return OpenFolder(kFolderArchive);
}
