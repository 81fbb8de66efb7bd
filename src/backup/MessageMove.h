#pragma once
// Moving messages off the phone: delete only what was saved. A message is deleted when it was
// saved whole (every part of a long message) and the phone still holds it unchanged at the same
// places; anything that arrived or changed since it was read stays.
#include <cstddef>
#include <string>
#include <vector>

#include "backup/PhoneMessages.h"

struct MoveOutcome {
    size_t deleted = 0; // messages deleted (every part)
    size_t kept = 0;    // saved messages left on the phone: incomplete, changed or gone
};

// saved: messages of the phone's storages ("ME", "SM") as read before they were saved. False when
// the phone could not be read again or a delete failed; what was deleted until then is counted.
bool DeleteSavedMessages(CPhoneLink& link, const std::vector<PhoneMessage>& saved, MoveOutcome& outcome);

// Writes bytes to path and reads them back; true only when the file holds exactly those bytes.
bool WriteAndReadBack(const std::string& path, const std::string& bytes);
