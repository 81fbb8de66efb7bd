// Copying the ticked differences to the local store or to the phone.
#include <cstdio>

#include "link/IrmcAccess.h"
#include "contacts/CardTextStore.h"
#include "contacts/RecordFile.h"
#include "contacts/SyncListPage.h"
#include "host/Host.h"
#include "link/PhoneSession.h"
#include "shell/CalyxaDoc.h"
#include "shell/MessageBoxes.h"

int CSyncListPage::SyncToLocal(const FormData& form) { return SyncSelected(form, false); }

int CSyncListPage::SyncToPhone(const FormData& form) { return SyncSelected(form, true); }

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

// ids: the ticked pairs; on return only those that were copied (and whose rows go).
int CSyncListPage::CopyToLocal(std::vector<int32_t>& ids)
{
    std::vector<SyncPair*> pairs;
    std::vector<int32_t> kept;
    for (int32_t id : ids) {
        SyncPair* pair = FindPair(id);
        if (pair && pair->phone) {
            pairs.push_back(pair);
            kept.push_back(id);
        }
    }
    ids.swap(kept);

    CRecordFile store;
    bool ok = OpenStore(store, false, false);
    const int n = static_cast<int>(pairs.size());
    for (int k = 1; ok && k <= n; ++k) {
        SetStatusText("正在同步 %i/%i...", k, n);
        SyncPair* pair = pairs[static_cast<size_t>(k - 1)];
        std::unique_ptr<CVObject> copy = NewObject();
        copy->CopyFrom(*pair->phone);
        if (pair->local) {
            copy->Slot = pair->local->Slot;
            if (!(ok = ReplaceObject(store, *copy))) break;
            pair->local->CopyFrom(*copy);
        } else {
            if (!(ok = AppendObject(store, *copy))) break;
            AddItem(std::move(copy));
        }
        DeletePair(pair);
    }
    SetStatusText(nullptr);
    if (!ok) {
        ShowWarning("同步记录失败。");
        return 0;
    }
    return 1;
}

int CSyncListPage::CopyToPhone(std::vector<int32_t>& ids)
{
    if (!m_session.EnsureConnected()) return 0;
    std::vector<SyncPair*> pairs;
    std::vector<int32_t> kept;
    for (int32_t id : ids) {
        SyncPair* pair = FindPair(id);
        if (pair && pair->local) {
            pairs.push_back(pair);
            kept.push_back(id);
        }
    }
    ids.swap(kept);

    CPhoneLink& link = m_session.Link();
    const int store = GetStoreIndex();
    CCardTextStore texts;
    if (!PhoneTextStoreName().empty()) texts.Open(PhoneTextStoreName(), true);
    // One counter through the batch: every write expects it + 1 and leaves what the phone answered.
    uint32_t counter = 0;
    const bool obexOpen = link.OpenObex(kObexIrmcSync);
    bool ok = obexOpen && ReadChangeCounter(link, store, counter);
    const int n = static_cast<int>(pairs.size());
    for (int k = 1; ok && k <= n; ++k) {
        SetStatusText("正在同步 %i/%i...", k, n);
        SyncPair* pair = pairs[static_cast<size_t>(k - 1)];
        const std::string text =
            pair->phone ? PhoneTextFor(*pair->local, pair->phone->Luid, texts) : pair->local->ToText();
        const auto* data = reinterpret_cast<const uint8_t*>(text.data());
        const auto length = static_cast<uint32_t>(text.size());
        if (pair->phone) ok = UpdateRecord(link, store, pair->phone->Luid, data, length, counter);
        else ok = CreateRecord(link, store, data, length, counter);
        if (!ok) break;
        DeletePair(pair);
    }
    if (obexOpen) link.CloseObex();
    SetStatusText(nullptr);
    if (!ok) {
        ShowWarning("同步记录失败。");
        return 0;
    }
    return 1;
}

std::string CSyncListPage::PhoneTextFor(const CVObject& local, const std::string& luid, const CCardTextStore& texts)
{
    if (const std::string* previous = texts.Find(luid)) return local.ToTextOver(*previous);
    // Not kept (a store that could not be written, or a page that keeps none): the phone's record
    // as it is now; a record that cannot be read is written from the object alone, as before.
    std::string fresh;
    if (!ReadRecords(m_session.Link(), GetStoreIndex(), luid.c_str(), fresh)) fresh.clear();
    return local.ToTextOver(fresh);
}

int CSyncListPage::ExitSync()
{
    if (!m_syncing) return 0;
    m_syncing = 0;
    ClearPairs();
    RebuildList();
    return 1;
}
