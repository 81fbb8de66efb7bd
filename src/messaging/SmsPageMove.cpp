// Moving the selected messages of the phone or the SIM card to the archive: every one is copied
// first, the archive is read back, and only the messages it holds are deleted from the phone.
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <map>

#include "contacts/RecordFile.h"
#include "host/Host.h"
#include "link/PhoneSession.h"
#include "messaging/SmsPage.h"
#include "messaging/SmsPdu.h"
#include "messaging/SmsRecord.h"
#include "shell/MessageBoxes.h"
#include "shell/StatusText.h"

namespace {
// A message as the archive tells it apart: its PDU octets.
std::string PduKey(const uint8_t* octets, size_t count) { return std::string(reinterpret_cast<const char*>(octets), count); }

std::string RecordKey(const SmsRecord& r)
{
    uint32_t length = 0;
    std::memcpy(&length, r.data() + 4, 4);
    if (length > kSmsRecordSize - 16) length = kSmsRecordSize - 16;
    return PduKey(r.data() + 16, length);
}
} // namespace

int CSmsPage::MoveSelected(const FormData& form)
{
    std::vector<int32_t> ids;
    const int count = ParseSelection(form, ids);
    if (count == 0) {
        TheHost().MessageBox("请选中需要移到档案的短消息。", BoxIcon::Information, BoxButtons::Ok);
        return 0;
    }
    char question[160];
    std::snprintf(question, sizeof question, "确认把选中的%i个短消息移到档案？\r\n复制到档案后，只从手机删除档案中已有的短消息。",
                  count);
    if (TheHost().MessageBox(question, BoxIcon::Question, BoxButtons::YesNo) != IDYES) return 0;
    std::vector<int32_t> moved;
    RunPageTask([this, &ids, &moved] { return MoveToArchive(ids, moved); });
    RemoveRows(moved);
    return 0;
}

// On the page task thread.
int CSmsPage::MoveToArchive(const std::vector<int32_t>& ids, std::vector<int32_t>& moved)
{
    if (!m_session.EnsureConnected()) return 0;
    bool copied = m_session.Link().SelectMessageStorage(static_cast<int>(m_index));
    {
        CRecordFile store;
        copied = copied && store.Open("sms.dat", false, kSmsRecordSize, false);
        for (size_t k = 0; copied && k < ids.size(); ++k) {
            SetStatusText("复制短消息%i/%i...", static_cast<int>(k + 1), static_cast<int>(ids.size()));
            if (const CSmsPdu* pdu = FindItem(ids[k])) {
                const SmsRecord record = MakeSmsRecord(*pdu, ArchivedStatus(pdu->GetStatus()));
                int32_t slot = -1;
                copied = store.Append(record, slot);
            }
        }
    }
    // What the archive holds now, read back from the file: each copy lets one message go.
    std::map<std::string, int> held;
    {
        CRecordFile store;
        if (store.Open("sms.dat", true, kSmsRecordSize, false)) {
            SmsRecord record{};
            for (int32_t cursor = 0; store.ReadNext(cursor, record);) ++held[RecordKey(record)];
        }
    }
    bool deleted = true;
    for (size_t k = 0; deleted && k < ids.size(); ++k) {
        CSmsPdu* item = FindItem(ids[k]);
        if (!item || item->GetIndex() < 0) continue;
        int& copies = held[PduKey(item->GetPdu(), std::min(item->GetLength(), CSmsPdu::kMaxPdu))];
        if (copies <= 0) continue; // not in the archive: it stays on the phone
        SetStatusText("正在删除%i/%i...", static_cast<int>(k + 1), static_cast<int>(ids.size()));
        deleted = m_session.Link().DeleteMessage(static_cast<unsigned>(item->GetIndex()));
        if (!deleted) break;
        --copies;
        DeleteMessage(item);
        moved.push_back(ids[k]);
    }
    SetStatusText(nullptr);
    if (!copied || !deleted) {
        ShowWarning(copied ? "删除记录失败。" : "复制短消息失败。");
        return 0;
    }
    char done[96];
    std::snprintf(done, sizeof done, "%i个短消息已移到档案。", static_cast<int>(moved.size()));
    TheHost().MessageBox(done, BoxIcon::Information, BoxButtons::Ok);
    return 1;
}
