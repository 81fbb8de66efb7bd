#pragma once
// The phone's message storages as operations that answer a result or the reason they failed:
// selecting a storage, listing, writing, sending and deleting messages, and copying or moving
// them between the phone and the archive. No page, box or status line here: the message page,
// the command line and the backup show the results and turn the errors into words.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/LinkError.h"
#include "link/PhoneLink.h"
#include "messaging/SmsPdu.h"

// A message of a storage as the phone listed it. A PDU that does not decode is still listed
// (decoded false): the page shows it without content, the backup leaves it out.
struct ListedMessage {
    CSmsPdu pdu;
    bool decoded = true;
};

struct StorageUse {
    int used = 0;
    int total = 0;
};

// Step k of n of a copy, move or delete, for the caller's status line.
using MessageProgress = std::function<void(int k, int n)>;

// What a move to the archive did: the messages deleted from the phone (positions in the list
// given), and the error that stopped it, if any. The copy comes first: a failed copy deletes nothing.
struct MoveToArchiveResult {
    std::vector<size_t> moved;
    bool copyFailed = false;
    std::optional<LinkError> error;
};

class CMessageService {
public:
    explicit CMessageService(CPhoneLink& link) : m_link(link) {}

    // Selects the storage for reading, writing and deleting (kStoragePhone or kStorageSim).
    LinkResult<void> Select(int storage);
    // Selects the storage and tells how full it is; a storage of 0 places is kNotSupported.
    LinkResult<StorageUse> Open(int storage);
    // Every message of the selected storage (AT+CMGL=4).
    LinkResult<std::vector<ListedMessage>> List();
    // Open and List in one.
    LinkResult<std::vector<ListedMessage>> Read(int storage);
    // Deletes the message at index of the selected storage.
    LinkResult<void> Delete(unsigned index);
    // Deletes the messages at these indices of the storage, one after the other; stops at the first
    // failure. done is called after each delete.
    LinkResult<void> Delete(int storage, const std::vector<unsigned>& indices,
                            const std::function<void(size_t)>& done = {}, const MessageProgress& progress = {});
    // Writes a PDU into the selected storage with this status (-1: the phone chooses); answers
    // the index the phone gave it.
    LinkResult<long> Write(const uint8_t* octets, size_t count, int status);
    // Sends a PDU (AT+CMGS) or a stored message (AT+CMSS); answers the message reference.
    LinkResult<long> Send(const uint8_t* octets, size_t count);
    LinkResult<long> SendStored(unsigned index);
    // Sends the message at index of the storage.
    LinkResult<long> SendStored(int storage, unsigned index);

    // Copies messages to the phone: received ones to phone memory, messages to send (sent or not)
    // to the SIM, the only place phones of this family keep them.
    LinkResult<void> CopyToPhone(const std::vector<const CSmsPdu*>& messages, const MessageProgress& progress = {});
    // Copies the messages of a storage to the archive file, reads the archive back and deletes
    // from the phone only the messages it holds.
    MoveToArchiveResult MoveToArchive(int storage, const std::vector<const CSmsPdu*>& messages,
                                      const std::string& archive, const MessageProgress& copying = {},
                                      const MessageProgress& deleting = {});

    // The error of the operation that just failed on this thread.
    LinkError Failure() const { return m_link.LastError(); }

private:
    CPhoneLink& m_link;
};
