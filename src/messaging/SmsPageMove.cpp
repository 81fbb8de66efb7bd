// Moving the selected messages of the phone or the SIM card to the archive: every one is copied
// first, the archive is read back, and only the messages it holds are deleted from the phone.
#include <cstdio>

#include "host/Host.h"
#include "link/PhoneSession.h"
#include "messaging/MessageService.h"
#include "messaging/SmsPage.h"
#include "shell/MessageBoxes.h"
#include "shell/StatusText.h"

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
    std::vector<int32_t> present;
    std::vector<const CSmsPdu*> messages;
    for (int32_t id : ids)
        if (const CSmsItem* item = FindItem(id)) {
            present.push_back(id);
            messages.push_back(&item->pdu);
        }
    CMessageService service(m_session.Link());
    const MoveToArchiveResult result = service.MoveToArchive(
        static_cast<int>(m_index), messages, kMessageArchive,
        [](int k, int n) { SetStatusText("复制短消息%i/%i...", k, n); },
        [](int k, int n) { SetStatusText("正在删除%i/%i...", k, n); });
    for (size_t k : result.moved) {
        moved.push_back(present[k]);
        DeleteMessage(FindItem(present[k]));
    }
    SetStatusText(nullptr);
    if (result.error) {
        ShowWarning(result.error->UserText(result.copyFailed ? "复制短消息失败。" : "删除记录失败。"));
        return 0;
    }
    char done[96];
    std::snprintf(done, sizeof done, "%i个短消息已移到档案。", static_cast<int>(moved.size()));
    TheHost().MessageBox(done, BoxIcon::Information, BoxButtons::Ok);
    return 1;
}
