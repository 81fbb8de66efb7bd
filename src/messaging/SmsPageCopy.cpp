// Copying the selected messages between the phone and the archive, and saving them to a file.
#include <cstdio>

#include "contacts/RecordFile.h"
#include "host/Host.h"
#include "link/PhoneSession.h"
#include "messaging/MessageFile.h"
#include "messaging/SmsPage.h"
#include "messaging/SmsPdu.h"
#include "messaging/SmsRecord.h"
#include "shell/CalyxaDoc.h"
#include "shell/MessageBoxes.h"

namespace {
void Inform(const char* text) { TheHost().MessageBox(text, BoxIcon::Information, BoxButtons::Ok); }

bool AppendMessage(CRecordFile& store, const CSmsPdu& pdu)
{
    const SmsRecord record = MakeSmsRecord(pdu, ArchivedStatus(pdu.GetStatus()));
    int32_t slot = -1;
    return store.Append(record, slot);
}
} // namespace

// On the page task thread: to the archive from the phone and the SIM card, to the phone from the
// archive and a message file.
int CSmsPage::CopySelected(const FormData& form)
{
    if (!m_session.EnsureConnected()) return 0;
    std::vector<int32_t> ids;
    const int count = ParseSelection(form, ids);
    if (count == 0) {
        Inform("请选中需要复制的短消息。");
        return 0;
    }
    char question[96];
    std::snprintf(question, sizeof question, "确认复制选中的%i个短消息？", count);
    if (TheHost().MessageBox(question, BoxIcon::Question, BoxButtons::YesNo) != IDYES) return 0;

    CPhoneLink& link = m_session.Link();
    CRecordFile store;
    const bool toPhone = m_index >= kFolderArchive;
    // Received messages go to phone memory; messages to send (sent or not) to the SIM, the only
    // place phones of this family keep them. The storage is chosen again when the kind changes.
    int selected = -1;
    bool ok = toPhone ? OpenCurrentFile(store, true)
                      : link.SelectMessageStorage(static_cast<int>(m_index)) &&
                            store.Open("sms.dat", false, kSmsRecordSize, false);
    for (int k = 1; ok && k <= count; ++k) {
        SetStatusText("复制短消息%i/%i...", k, count);
        const CSmsPdu* pdu = FindItem(ids[static_cast<size_t>(k - 1)]);
        if (!pdu) continue;
        long index = 0;
        if (!toPhone) {
            ok = AppendMessage(store, *pdu);
            continue;
        }
        const int storage = pdu->GetKind() == SmsKind::Submit ? kStorageSim : kStoragePhone;
        if (storage != selected) {
            ok = link.SelectMessageStorage(storage);
            selected = storage;
        }
        ok = ok && link.WriteMessagePdu(pdu->GetPdu(), pdu->GetLength(), pdu->GetStatus(), index);
    }
    SetStatusText(nullptr);
    if (ok) Inform("复制短消息成功。");
    else ShowWarning("复制短消息失败。");
    return 0;
}

int CSmsPage::SaveSelected(const FormData& form)
{
    std::vector<int32_t> ids;
    if (ParseSelection(form, ids) == 0) {
        Inform("请选中需要保存的短消息。");
        return 0;
    }
    const std::string path = TheHost().SaveFileDialog("保存短消息", MessageFileFilters(), std::string(), "sml");
    if (path.empty()) return 0;
    CRecordFile store;
    bool ok = PrepareMessageFile(path) && store.Open(path, false, kSmsRecordSize, true) && store.Clear();
    for (size_t k = 0; ok && k < ids.size(); ++k)
        if (const CSmsPdu* pdu = FindItem(ids[k])) ok = AppendMessage(store, *pdu);
    if (ok) Inform("保存短消息成功。");
    else ShowWarning("保存短消息失败。");
    return 0;
}
