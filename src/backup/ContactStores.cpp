/*
 * Reads the phone's phonebook and the local phonebook file pb.dat into cards, and adds cards to
 * pb.dat. The phone's text comes over an IrMC OBEX session and is parsed by ReadVCards; each
 * fixed-size record of pb.dat loads into one CVCard. AddLocalContacts reads the local store first,
 * then appends only cards equal to none already there. Failures come back as LinkError values, and
 * ContactStoreText turns them into the user's words.
 */
#include "backup/ContactFiles.h"

#include <sys/stat.h>

#include "contacts/ContactRecord.h"
#include "contacts/RecordFile.h"
#include "link/PhoneSession.h"
#include "link/IrmcAccess.h"
#include "shell/DataFolder.h"
#include "host/FileSystemPath.h"

namespace {
// A damaged or wrong-version record file counts as damaged data; every other open fault is a local
// file failure.
LinkError StoreFailure(const CRecordFile& store)
{
    const bool damaged = store.Fault() == RecordFileFault::kDamaged || store.Fault() == RecordFileFault::kWrongVersion;
    return LinkError(damaged ? LinkFault::kDamagedData : LinkFault::kLocalFile);
}
} // namespace

std::string ContactStoreText(ContactStoreStep what, const LinkError& error)
{
    if (error.fault == LinkFault::kNotConnected) return {};
    switch (what) {
    case ContactStoreStep::kReadPhone: return error.UserText("读取手机通讯录失败。");
    case ContactStoreStep::kReadLocal: return error.UserText("读取本地通讯录失败。");
    case ContactStoreStep::kAddLocal: return error.UserText("导入时碰到错误！");
    }
    return {};
}

LinkResult<void> ReadPhoneContacts(CPhoneSession& session, CardList& cards)
{
    if (!session.EnsureConnected()) return Fail(LinkError(LinkFault::kNotConnected)); // the connect step said why
    CPhoneLink& link = session.Link();
    std::string text;
    const bool open = link.OpenObex(kObexIrmcSync);
    const bool ok = open && ReadRecords(link, kIrmcPhonebook, nullptr, text);
    // The error is taken before CloseObex, so the one reported is that of the failed open or read.
    const LinkError failure = ok ? LinkError() : link.LastError();
    if (open) link.CloseObex();
    if (!ok) return Fail(failure);
    ReadVCards(text, cards);
    return {};
}

LinkResult<void> ReadLocalContacts(CardList& cards)
{
    const std::optional<std::string> data = GetDataFolder(std::string(), false);
    if (!data) return Fail(LinkError(LinkFault::kLocalFile));
    struct stat st;
    // A missing pb.dat is an empty store, not a failure; cards already in the list are kept in
    // both cases.
    if (::stat(FileSystemPath(*data + "pb.dat").c_str(), &st) != 0) return {}; // no local phonebook yet
    CRecordFile store;
    if (!store.Open("pb.dat", true, kContactRecordSize, false)) return Fail(StoreFailure(store));
    std::vector<uint8_t> record(kContactRecordSize);
    for (int32_t cursor = 0; store.ReadNext(cursor, record);) {
        auto card = std::make_unique<CVCard>();
        // A record that does not load as a card is skipped without failing the read.
        if (card->Load(record.data(), record.size())) cards.push_back(std::move(card));
    }
    return {};
}

LinkResult<size_t> AddLocalContacts(CardList& cards)
{
    CardList existing;
    if (LinkResult<void> read = ReadLocalContacts(existing); !read) return Fail(read.error());
    CRecordFile store;
    if (!store.Open("pb.dat", false, kContactRecordSize, false)) return Fail(StoreFailure(store));
    size_t added = 0;
    std::vector<uint8_t> record(kContactRecordSize);
    for (auto& card : cards) {
        bool duplicate = false;
        // Cards added in this call join existing, so two equal cards in the input add a single
        // record.
        for (const auto& e : existing) duplicate = duplicate || e->Compare(*card) == 0;
        if (duplicate) continue;
        size_t size = record.size();
        int32_t slot = -1;
        // A failure here leaves the cards appended before it in pb.dat and returns only the error,
        // not the count so far.
        if (!card->Store(record.data(), size) || !store.Append(record, slot)) return Fail(LinkError(LinkFault::kLocalFile));
        // Each added card is moved out of cards, which then holds a null pointer in its place.
        existing.push_back(std::move(card));
        ++added;
    }
    return added;
}
