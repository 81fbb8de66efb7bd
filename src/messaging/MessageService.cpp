/*
 * Wraps the phone link's message commands as LinkResult calls: choosing a storage, listing,
 * deleting, writing and sending PDUs, and copying messages to the phone or moving them to the
 * archive. Calls taking a storage select it first, so an index refers to that storage; the plain
 * Delete and SendStored use whichever storage was selected last. MoveToArchive joins the link with
 * the archive functions and deletes from the phone only what the archive is shown to hold.
 */
#include "messaging/MessageService.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "messaging/MessageArchive.h"
#include "messaging/SmsRecord.h"

namespace {
// A message as the archive tells it apart: its PDU octets.
std::string PduKey(const uint8_t* octets, size_t count)
{
    return std::string(reinterpret_cast<const char*>(octets), count);
}
} // namespace

LinkResult<void> CMessageService::Select(int storage)
{
    if (!m_link.SelectMessageStorage(storage)) return Fail(Failure());
    return {};
}

LinkResult<StorageUse> CMessageService::Open(int storage)
{
    StorageUse use;
    if (!m_link.SelectMessageStorage(storage) || !m_link.GetMessageStorageUse(use.used, use.total))
        return Fail(Failure());
    // A storage of no places: the phone has none of this kind.
    if (use.used == 0 && use.total == 0) return Fail(LinkError(LinkFault::kNotSupported));
    return use;
}

LinkResult<std::vector<ListedMessage>> CMessageService::List()
{
    if (!m_link.ListMessages(4)) return Fail(Failure());
    std::vector<ListedMessage> messages;
    unsigned index = 0, status = 0;
    std::string hex;
    // Messages that fail to decode are still listed, with decoded false, so their index and status
    // are kept.
    while (m_link.NextListedMessage(index, status, hex)) {
        ListedMessage m;
        m.decoded = m.pdu.LoadHex(hex, static_cast<int32_t>(index), static_cast<int32_t>(status));
        messages.push_back(std::move(m));
    }
    return messages;
}

LinkResult<std::vector<ListedMessage>> CMessageService::Read(int storage)
{
    if (auto selected = Select(storage); !selected) return Fail(selected.error());
    return List();
}

LinkResult<void> CMessageService::Delete(unsigned index)
{
    if (!m_link.DeleteMessage(index)) return Fail(Failure());
    return {};
}

// Stops at the first failure; done(i) tells the caller which indices are already gone.
LinkResult<void> CMessageService::Delete(int storage, const std::vector<unsigned>& indices,
                                         const std::function<void(size_t)>& done, const MessageProgress& progress)
{
    if (auto selected = Select(storage); !selected) return selected;
    const int n = static_cast<int>(indices.size());
    for (int k = 1; k <= n; ++k) {
        if (progress) progress(k, n);
        if (auto deleted = Delete(indices[static_cast<size_t>(k - 1)]); !deleted) return deleted;
        if (done) done(static_cast<size_t>(k - 1));
    }
    return {};
}

LinkResult<long> CMessageService::Write(const uint8_t* octets, size_t count, int status)
{
    long index = -1;
    if (!m_link.WriteMessagePdu(octets, count, status, index)) return Fail(Failure());
    return index;
}

LinkResult<long> CMessageService::Send(const uint8_t* octets, size_t count)
{
    long reference = 0;
    if (!m_link.SendMessagePdu(octets, count, reference)) return Fail(Failure());
    return reference;
}

LinkResult<long> CMessageService::SendStored(unsigned index)
{
    long reference = 0;
    if (!m_link.SendStoredMessage(index, reference)) return Fail(Failure());
    return reference;
}

LinkResult<long> CMessageService::SendStored(int storage, unsigned index)
{
    if (auto selected = Select(storage); !selected) return Fail(selected.error());
    return SendStored(index);
}

LinkResult<void> CMessageService::CopyToPhone(const std::vector<const CSmsPdu*>& messages,
                                              const MessageProgress& progress)
{
    // Messages of the submit kind are written to the SIM and all other kinds to the phone storage;
    // the storage is selected again only when the kind changes, so Submit, Submit, Deliver selects
    // twice.
    int selected = -1; // the storage is chosen again when the kind changes
    const int n = static_cast<int>(messages.size());
    for (int k = 1; k <= n; ++k) {
        if (progress) progress(k, n);
        const CSmsPdu& pdu = *messages[static_cast<size_t>(k - 1)];
        const int storage = pdu.GetKind() == SmsKind::Submit ? kStorageSim : kStoragePhone;
        if (storage != selected) {
            if (auto chosen = Select(storage); !chosen) return chosen;
            selected = storage;
        }
        if (auto written = Write(pdu.GetPdu(), pdu.GetLength(), pdu.GetStatus()); !written)
            return Fail(written.error());
    }
    return {};
}

// The storage is selected before anything is copied; if it fails, nothing is copied or deleted. A
// failed copy is reported, but the deletion still runs for whatever reached the archive.
MoveToArchiveResult CMessageService::MoveToArchive(int storage, const std::vector<const CSmsPdu*>& messages,
                                                   const std::string& archive, const MessageProgress& copying,
                                                   const MessageProgress& deleting)
{
    MoveToArchiveResult result;
    const MessageStoreFile file{archive, false};
    // Without the storage selected an index could name another storage's message: nothing is deleted.
    if (auto selected = Select(storage); !selected) {
        result.copyFailed = true;
        result.error = selected.error();
        return result;
    }
    if (auto copied = AppendToMessageStore(file, messages, copying); !copied) {
        result.copyFailed = true;
        result.error = copied.error();
    }
    // What the archive holds now, read back from the file: each copy lets one message go. A copy
    // that failed midway still lets go of what reached the archive.
    std::map<std::string, int> held;
    if (auto back = ReadMessageStore(file))
        for (const CSmsPdu& pdu : *back) ++held[PduKey(pdu.GetPdu(), std::min(pdu.GetLength(), CSmsPdu::kMaxPdu))];
    for (size_t k = 0; k < messages.size(); ++k) {
        const CSmsPdu& pdu = *messages[k];
        // Messages without a phone index are not on the phone and are skipped. The deleting
        // progress counts positions in the whole list, so skipped messages leave gaps in k.
        if (pdu.GetIndex() < 0) continue;
        int& copies = held[PduKey(pdu.GetPdu(), std::min(pdu.GetLength(), CSmsPdu::kMaxPdu))];
        if (copies <= 0) continue; // not in the archive: it stays on the phone
        if (deleting) deleting(static_cast<int>(k + 1), static_cast<int>(messages.size()));
        if (auto deleted = Delete(static_cast<unsigned>(pdu.GetIndex())); !deleted) {
            // An earlier error, such as from the copy, is kept rather than replaced; the first
            // failed deletion ends the loop, and moved lists the positions already deleted.
            if (!result.error) result.error = deleted.error();
            break;
        }
        --copies;
        result.moved.push_back(k);
    }
    return result;
}
