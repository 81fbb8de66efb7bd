#pragma once
// Short messages as whole conversation messages: every message of a phone storage listed
// (AT+CMGL=4) or of the message archive, decoded by CSmsPdu, and the parts of a long message
// joined in part order. Texts are core text (GB18030).
#include <string>
#include <vector>

#include "host/SystemTime.h"
#include "link/LinkError.h"
#include "messaging/SmsRecord.h"

class CPhoneLink;

struct PhoneMessage {
    std::string storage;          // "ME", "SM" or "archive"
    std::vector<unsigned> indices; // the storage slots (archive: record numbers) of its parts
    unsigned status = 0;          // 0 unread, 1 read, 2 unsent, 3 sent
    std::string address;
    std::string text;
    SystemTime time;              // the service centre's stamp (archive: the stamp kept with it); zero without
    bool hasTime = false;
    unsigned parts = 1;           // parts the message announced
    unsigned partsFound = 1;      // parts the storage holds
    std::vector<SmsRecord> records; // every part found, in part order, as the archive keeps it
};

// Reads one storage (kStoragePhone or kStorageSim) through the message service and appends its
// messages; the storage stays selected. Messages whose PDU does not decode are left out.
LinkResult<void> ReadStorageMessages(CPhoneLink& link, int storage, std::vector<PhoneMessage>& messages);
// Reads the message archive of the data folder ("sms.dat"), as the message page shows it; no
// archive yet is an empty one.
LinkResult<void> ReadArchivedMessages(std::vector<PhoneMessage>& messages);

// Milliseconds since 1970 of a message's time taken as this computer's local time; 0 without one.
long long MessageMillis(const PhoneMessage& message);
