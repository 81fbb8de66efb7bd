#pragma once
// One difference found by a check: the local object (an item of the page, not owned) and the
// phone's object read from the mirror (owned), either of which may be missing.
#include <cstdint>
#include <memory>

#include "contacts/VObject.h"

struct SyncPair {
    CVObject* local = nullptr;
    std::unique_ptr<CVObject> phone;
    int32_t id = 0; // the row identifier while the differences are shown
};
