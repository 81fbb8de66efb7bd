// The message page's folders: reading the phone's storages and the record files, and deleting.
#include <memory>

#include "contacts/RecordFile.h"
#include "host/Host.h"
#include "link/PhoneSession.h"
#include "messaging/MessageFile.h"
#include "messaging/SmsPage.h"
#include "messaging/SmsPdu.h"
#include "messaging/SmsRecord.h"
#include "shell/CalyxaDoc.h"
#include "shell/MessageBoxes.h"


int CSmsPage::OpenFolder(unsigned folder)
{
    std::vector<std::unique_ptr<CSmsPdu>> messages; // a failed read frees what it gathered
    std::string file = m_currentFile;
    const int ok = folder <= kFolderSim ? ReadPhoneFolder(folder, messages) : ReadRecordFolder(folder, file, messages);
    if (!ok) return 0;
    ReplaceItems(messages);
    m_currentFile = file;
    m_index = folder;
    RebuildList();
    return 1;
}

int CSmsPage::ReadPhoneFolder(unsigned folder, std::vector<std::unique_ptr<CSmsPdu>>& messages)
{
    if (!m_session.EnsureConnected()) return 0;
    CPhoneLink& link = m_session.Link();
    int used = 0, total = 0;
    if (!link.SelectMessageStorage(static_cast<int>(folder)) || !link.GetMessageStorageUse(used, total) ||
        (used == 0 && total == 0)) {
        SetStatusText(nullptr);
        ShowNotSupported();
        return 0;
    }
    SetStatusText("读取短消息(共%i/%i条)...", used, total);
    if (!link.ListMessages(4)) {
        SetStatusText(nullptr);
        ShowWarning("读取短消息失败。");
        return 0;
    }
    unsigned index = 0, status = 0;
    std::string hex;
    while (link.NextListedMessage(index, status, hex)) {
        auto pdu = std::make_unique<CSmsPdu>();
        // A PDU that does not decode is still listed, without content.
        pdu->LoadHex(hex, static_cast<int32_t>(index), static_cast<int32_t>(status));
        messages.push_back(std::move(pdu));
    }
    SetStatusText(nullptr);
    return 1;
}

int CSmsPage::ReadRecordFolder(unsigned folder, std::string& file, std::vector<std::unique_ptr<CSmsPdu>>& messages)
{
    CRecordFile store;
    if (folder == kFolderArchive) {
        file = "sms.dat";
        // Nothing archived yet: the archive is shown empty.
        if (!store.Open(file, true, kSmsRecordSize, false)) return 1;
    } else {
        const std::vector<std::string> chosen = TheHost().OpenFileDialog("请选择短消息文件", MessageFileFilters(), false);
        if (chosen.empty() || !IsMessageFile(chosen.front())) return 0;
        file = chosen.front();
        if (!store.Open(file, true, kSmsRecordSize, true)) return 0;
    }
    SmsRecord record{};
    int32_t cursor = 0;
    while (store.ReadNext(cursor, record)) {
        auto pdu = std::make_unique<CSmsPdu>();
        LoadSmsRecord(record, cursor - 1, *pdu);
        messages.push_back(std::move(pdu));
    }
    return 1;
}

bool CSmsPage::OpenCurrentFile(CRecordFile& file, bool readOnly)
{
    if (m_index == kFolderFile)
        return IsMessageFile(m_currentFile) && file.Open(m_currentFile, readOnly, kSmsRecordSize, true);
    return file.Open("sms.dat", readOnly, kSmsRecordSize, false);
}

int CSmsPage::DeleteItems(const std::vector<int32_t>& ids)
{
    const bool onPhone = m_index <= kFolderSim;
    CRecordFile store;
    bool ok = true;
    if (onPhone) {
        if (!m_session.EnsureConnected()) return 0;
        ok = m_session.Link().SelectMessageStorage(static_cast<int>(m_index));
    } else {
        ok = OpenCurrentFile(store, false);
    }
    const int n = static_cast<int>(ids.size());
    for (int k = 1; ok && k <= n; ++k) {
        SetStatusText("正在删除%i/%i...", k, n);
        CSmsPdu* item = FindItem(ids[static_cast<size_t>(k - 1)]);
        if (!item) continue;
        ok = onPhone ? item->GetIndex() >= 0 && m_session.Link().DeleteMessage(static_cast<unsigned>(item->GetIndex()))
                     : store.Erase(item->GetIndex());
        if (ok) DeleteMessage(item);
    }
    if (!ok) {
        SetStatusText(nullptr);
        ShowWarning("删除记录失败。");
        return 0;
    }
    if (!onPhone) store.TrimFreeTail();
    SetStatusText(nullptr);
    return 1;
}
