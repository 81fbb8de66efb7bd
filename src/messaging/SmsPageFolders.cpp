// The message page's folders: reading the phone's storages and the record files, and deleting,
// through the message service; its errors become the page's texts with the phone's cause.
#include "host/Host.h"
#include "link/PhoneSession.h"
#include "messaging/MessageFile.h"
#include "messaging/MessageService.h"
#include "messaging/SmsPage.h"
#include "shell/CalyxaDoc.h"
#include "shell/MessageBoxes.h"

int CSmsPage::OpenFolder(unsigned folder)
{
    std::vector<CSmsPdu> messages; // a failed read leaves the page as it was
    std::string file = m_currentFile;
    const int ok = folder <= kFolderSim ? ReadPhoneFolder(folder, messages) : ReadRecordFolder(folder, file, messages);
    if (!ok) return 0;
    ReplaceItems(messages);
    m_currentFile = file;
    m_index = folder;
    RebuildList();
    return 1;
}

int CSmsPage::ReadPhoneFolder(unsigned folder, std::vector<CSmsPdu>& messages)
{
    if (!m_session.EnsureConnected()) return 0;
    CMessageService service(m_session.Link());
    const auto use = service.Open(static_cast<int>(folder));
    if (!use) {
        SetStatusText(nullptr);
        // A storage the phone refuses without a reason, or of no places, is one it does not offer;
        // a refusal with a reason (SIM busy ...) or a failed line is said as such.
        const LinkFault fault = use.error().fault;
        if (fault == LinkFault::kNotSupported || fault == LinkFault::kRefused) ShowNotSupported();
        else ShowWarning(use.error().UserText("读取短消息失败。"));
        return 0;
    }
    SetStatusText("读取短消息(共%i/%i条)...", use->used, use->total);
    auto listed = service.List();
    SetStatusText(nullptr);
    if (!listed) {
        ShowWarning(listed.error().UserText("读取短消息失败。"));
        return 0;
    }
    // A PDU that does not decode is still listed, without content.
    for (ListedMessage& m : *listed) messages.push_back(std::move(m.pdu));
    return 1;
}

int CSmsPage::ReadRecordFolder(unsigned folder, std::string& file, std::vector<CSmsPdu>& messages)
{
    MessageStoreFile store = MessageStoreFile::Archive();
    if (folder == kFolderFile) {
        const std::vector<std::string> chosen = TheHost().OpenFileDialog("请选择短消息文件", MessageFileFilters(), false);
        if (chosen.empty() || !IsMessageFile(chosen.front())) return 0;
        store = MessageStoreFile::File(chosen.front());
    }
    auto read = ReadMessageStore(store);
    if (!read) {
        // A message file that cannot be opened is refused quietly, as one of another kind; a
        // damaged archive is said.
        if (folder == kFolderArchive) ShowWarning(read.error().UserText("读取短消息失败。"));
        return 0;
    }
    file = store.name;
    messages = std::move(*read);
    return 1;
}

MessageStoreFile CSmsPage::CurrentFile() const
{
    return m_index == kFolderFile ? MessageStoreFile::File(m_currentFile) : MessageStoreFile::Archive();
}

int CSmsPage::DeleteItems(const std::vector<int32_t>& ids)
{
    const bool onPhone = m_index <= kFolderSim;
    if (onPhone && !m_session.EnsureConnected()) return 0;
    std::vector<CSmsItem*> items;
    std::vector<unsigned> indices;
    std::vector<int32_t> slots;
    bool ok = true;
    for (int32_t id : ids) {
        CSmsItem* item = FindItem(id);
        if (!item) continue;
        // A message without a place on the phone cannot be deleted there.
        if (onPhone && item->pdu.GetIndex() < 0) {
            ok = false;
            break;
        }
        items.push_back(item);
        indices.push_back(static_cast<unsigned>(item->pdu.GetIndex()));
        slots.push_back(item->pdu.GetIndex());
    }
    std::vector<bool> gone(items.size(), false);
    const auto done = [&gone](size_t i) { gone[i] = true; };
    const auto progress = [](int k, int n) { SetStatusText("正在删除%i/%i...", k, n); };
    LinkResult<void> deleted;
    if (onPhone) {
        CMessageService service(m_session.Link());
        deleted = service.Delete(static_cast<int>(m_index), indices, done, progress);
    } else {
        deleted = EraseFromMessageStore(CurrentFile(), slots, done, progress);
    }
    for (size_t i = 0; i < items.size(); ++i)
        if (gone[i]) DeleteMessage(items[i]);
    SetStatusText(nullptr);
    if (!ok || !deleted) {
        ShowWarning(deleted ? std::string("删除记录失败。") : deleted.error().UserText("删除记录失败。"));
        return 0;
    }
    return 1;
}
