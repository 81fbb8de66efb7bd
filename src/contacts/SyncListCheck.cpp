// The check: the service brings the mirror of the phone's store up to date and pairs it with the
// local items; the page shows the differences or says there are none.
#include <cstdio>

#include "contacts/SyncListPage.h"
#include "contacts/SyncPageObserver.h"
#include "contacts/SyncTexts.h"
#include "host/Host.h"
#include "link/PhoneSession.h"
#include "shell/MessageBoxes.h"
#include "shell/StatusText.h"

int CSyncListPage::CheckSync()
{
    if (!m_session.EnsureConnected()) return 0;
    SetStatusText("检查同步状态...");
    CSyncPageObserver observer(*this, GetKindName());
    CSyncService service(m_session.Link(), StoreKind());
    SyncResult<ObjectList> phone = service.ReadPhone(observer);
    if (!phone) {
        SetStatusText(nullptr);
        ShowWarning(SyncFailureText(phone.error(), "检查同步状态失败。"));
        return 0;
    }

    std::vector<CVObject*> local;
    for (size_t i = 0; i < Items().size(); ++i)
        local.push_back(Item(i));
    ClearPairs();
    m_pairs = CSyncService::Compare(local, std::move(*phone));
    for (auto& pair : m_pairs) pair->id = m_ids.Take();
    SetStatusText(nullptr);
    if (!m_pairs.empty()) {
        m_syncing = 1;
        return 1;
    }
    char text[256];
    std::snprintf(text, sizeof text, "没有需要同步的%s。", GetKindName().c_str());
    TheHost().MessageBox(text, BoxIcon::Information, BoxButtons::Ok);
    return 0;
}
