// Copying the ticked differences to the local store or to the phone, and deleting them: the page
// asks, the service copies, the page takes the rows that went.
#include <cstdio>

#include "contacts/RecordFile.h"
#include "contacts/SyncListPage.h"
#include "contacts/SyncPageObserver.h"
#include "contacts/SyncTexts.h"
#include "host/Host.h"
#include "link/PhoneSession.h"
#include "shell/CalyxaDoc.h"
#include "shell/MessageBoxes.h"

int CSyncListPage::SyncToLocal(const FormData& form) { return SyncSelected(form, false); }

int CSyncListPage::SyncToPhone(const FormData& form) { return SyncSelected(form, true); }

// Answers 0 when nothing is ticked or the user says no. When the copy reports failure it answers 1
// and keeps every row. Otherwise it removes the rows of ids, which the copy has narrowed through
// the by-reference capture to the pairs it worked on.
int CSyncListPage::SyncSelected(const FormData& form, bool toPhone)
{
    std::vector<int32_t> ids;
    const int count = ParseSelection(form, ids);
    if (count == 0) {
        TheHost().MessageBox("请选中需要同步的项目。", BoxIcon::Information, BoxButtons::Ok);
        return 0;
    }
    char question[128];
    std::snprintf(question, sizeof question, "请确认开始同步选中的%i个项目？", count);
    if (TheHost().MessageBox(question, BoxIcon::Question, BoxButtons::YesNo) != IDYES) return 0;
    const int result = RunPageTask([&] { return toPhone ? CopyToPhone(ids) : CopyToLocal(ids); });
    if (result == 0) return 1;
    RemoveRows(ids);
    return 0;
}

// Ids with no pair, or whose pair lacks the needed side, are dropped; the rest keep their order.
std::vector<SyncPair*> CSyncListPage::TickedPairs(std::vector<int32_t>& ids, bool needLocal)
{
    std::vector<SyncPair*> pairs;
    std::vector<int32_t> kept;
    for (int32_t id : ids) {
        SyncPair* pair = FindPair(id);
        if (pair && (needLocal ? pair->local != nullptr : pair->phone != nullptr)) {
            pairs.push_back(pair);
            kept.push_back(id);
        }
    }
    ids.swap(kept);
    return pairs;
}

// ids: the ticked pairs; on return only those that were copied (and whose rows go).
int CSyncListPage::CopyToLocal(std::vector<int32_t>& ids)
{
    // Copying to the local store needs a phone object, so needLocal is false here.
    const std::vector<SyncPair*> pairs = TickedPairs(ids, false);
    CSyncPageObserver observer(*this, GetKindName());
    CSyncService service(m_session.Link(), StoreKind());
    const SyncResult<void> copied =
        service.CopyToLocal(pairs, observer, [this](SyncPair& pair, std::unique_ptr<CVObject> added) {
            if (added) AddObject(std::move(added));
            DeletePair(&pair);
        });
    if (!copied) {
        ShowWarning(SyncFailureText(copied.error(), "同步记录失败。"));
        return 0;
    }
    return 1;
}

int CSyncListPage::CopyToPhone(std::vector<int32_t>& ids)
{
    // Only the phone copy checks the connection first.
    if (!m_session.EnsureConnected()) return 0;
    const std::vector<SyncPair*> pairs = TickedPairs(ids, true);
    CSyncPageObserver observer(*this, GetKindName());
    CSyncService service(m_session.Link(), StoreKind());
    const SyncResult<void> copied = service.CopyToPhone(pairs, observer, [this](SyncPair& pair) { DeletePair(&pair); });
    if (!copied) {
        ShowWarning(SyncFailureText(copied.error(), "同步记录失败。"));
        return 0;
    }
    return 1;
}

// Answers 0 when no check is shown; otherwise clears the pairs and goes back to the local list.
int CSyncListPage::ExitSync()
{
    if (!m_syncing) return 0;
    m_syncing = 0;
    ClearPairs();
    RebuildList();
    return 1;
}
