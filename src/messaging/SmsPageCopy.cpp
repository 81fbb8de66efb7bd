// Copying the selected messages between the phone and the archive, and saving them to a file.
#include <cstdio>

#include "host/Host.h"
#include "link/PhoneSession.h"
#include "messaging/MessageFile.h"
#include "messaging/MessageService.h"
#include "messaging/SmsPage.h"
#include "shell/CalyxaDoc.h"
#include "shell/MessageBoxes.h"

namespace {
void Inform(const char* text) { TheHost().MessageBox(text, BoxIcon::Information, BoxButtons::Ok); }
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

    CMessageService service(m_session.Link());
    const std::vector<const CSmsPdu*> messages = Selected(ids);
    const auto progress = [](int k, int n) { SetStatusText("复制短消息%i/%i...", k, n); };
    LinkResult<void> copied;
    if (m_index >= kFolderArchive) {
        copied = service.CopyToPhone(messages, progress);
    } else {
        copied = service.Select(static_cast<int>(m_index));
        if (copied) copied = AppendToMessageStore(MessageStoreFile::Archive(), messages, progress);
    }
    SetStatusText(nullptr);
    if (copied) Inform("复制短消息成功。");
    else ShowWarning(copied.error().UserText("复制短消息失败。"));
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
    const auto saved = SaveMessageFile(path, Selected(ids));
    if (saved) Inform("保存短消息成功。");
    else ShowWarning(saved.error().UserText("保存短消息失败。"));
    return 0;
}
