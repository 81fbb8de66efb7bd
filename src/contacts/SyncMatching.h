#pragma once
// How a check pairs the local contacts with the phone's: by name, not by the phone's identifier.
// Works on indices and a comparison so the rules can be tried on plain records.
#include <cstddef>
#include <functional>
#include <vector>

// One difference: indices into the local and phone lists, -1 for a missing side.
struct MatchedPair {
    int local = -1;
    int phone = -1;
    bool operator==(const MatchedPair&) const = default;
};

struct SyncMatch {
    std::vector<MatchedPair> pairs;   // in display order
    std::vector<int> identicalPhone; // phone records equal to a local one (no pair)
};

// compare(l, p) answers as CVObject::Compare: 0 identical, 1 same name with other differences,
// -1 another name. Identical records are taken out first (both lists searched from the end),
// then records of the same name are paired, then what is left on either side stands alone:
// local ones first, then phone ones, each in list order.
SyncMatch MatchForSync(size_t localCount, size_t phoneCount, const std::function<int(size_t, size_t)>& compare);
