#include "backup/ContactFiles.h"

#include <sys/stat.h>

#include "contacts/ContactRecord.h"
#include "contacts/RecordFile.h"
#include "link/PhoneSession.h"
#include "link/IrmcAccess.h"
#include "shell/DataFolder.h"
#include "shell/FileSystemPath.h"
#include "shell/MessageBoxes.h"

bool ReadPhoneContacts(CPhoneSession& session, CardList& cards)
{
    if (!session.EnsureConnected()) return false;
    CPhoneLink& link = session.Link();
    std::string text;
    const bool open = link.OpenObex(kObexIrmcSync);
    const bool ok = open && ReadRecords(link, kIrmcPhonebook, nullptr, text);
    if (open) link.CloseObex();
    if (!ok) {
        ShowWarning("读取手机通讯录失败。");
        return false;
    }
    ReadVCards(text, cards);
    return true;
}

bool ReadLocalContacts(CardList& cards)
{
    struct stat st;
    if (::stat(FileSystemPath(GetDataFolder() + "pb.dat").c_str(), &st) != 0) return true; // no local phonebook yet
    CRecordFile store;
    if (!store.Open("pb.dat", true, kContactRecordSize, false)) {
        ShowWarning("读取本地通讯录失败。");
        return false;
    }
    std::vector<uint8_t> record(kContactRecordSize);
    for (int32_t cursor = 0; store.ReadNext(cursor, record);) {
        auto card = std::make_unique<CVCard>();
        if (card->Load(record.data(), record.size())) cards.push_back(std::move(card));
    }
    return true;
}

bool AddLocalContacts(CardList& cards, size_t& added)
{
    CardList existing;
    if (!ReadLocalContacts(existing)) return false;
    CRecordFile store;
    if (!store.Open("pb.dat", false, kContactRecordSize, false)) {
        ShowWarning("导入时碰到错误！");
        return false;
    }
    std::vector<uint8_t> record(kContactRecordSize);
    for (auto& card : cards) {
        bool duplicate = false;
        for (const auto& e : existing) duplicate = duplicate || e->Compare(*card) == 0;
        if (duplicate) continue;
        size_t size = record.size();
        int32_t slot = -1;
        if (!card->Store(record.data(), size) || !store.Append(record, slot)) {
            ShowWarning("导入时碰到错误！");
            return false;
        }
        existing.push_back(std::move(card));
        ++added;
    }
    return true;
}
