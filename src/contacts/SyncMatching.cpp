/*
 * Pairs local records with phone records in three passes over index lists, calling compare for
 * each candidate pair. Matches are erased as they are found, so each record takes part in at most
 * one pair. The identical phone records are only reported, and everything unmatched ends up as a
 * one-sided pair.
 */
#include "contacts/SyncMatching.h"

namespace {
// Takes out, from the end of both lists, every local record that has a phone record answering
// `wanted`; calls found(local, phone) for each.
void TakeMatches(std::vector<int>& local, std::vector<int>& phone, int wanted,
                 const std::function<int(size_t, size_t)>& compare, const std::function<void(int, int)>& found)
{
    // Going backwards lets erasing index s leave the lower indices, still to be visited, in place.
    for (size_t s = local.size(); s-- > 0;) {
        for (size_t p = phone.size(); p-- > 0;) {
            if (compare(static_cast<size_t>(local[s]), static_cast<size_t>(phone[p])) != wanted)
                continue;
            found(local[s], phone[p]);
            local.erase(local.begin() + static_cast<std::ptrdiff_t>(s));
            phone.erase(phone.begin() + static_cast<std::ptrdiff_t>(p));
            // Each local record takes at most one phone record: the last matching one in the phone
            // list.
            break;
        }
    }
}
} // namespace

SyncMatch MatchForSync(size_t localCount, size_t phoneCount, const std::function<int(size_t, size_t)>& compare)
{
    std::vector<int> local, phone;
    for (size_t i = 0; i < localCount; ++i)
        local.push_back(static_cast<int>(i));
    for (size_t i = 0; i < phoneCount; ++i)
        phone.push_back(static_cast<int>(i));

    SyncMatch match;
    // Identical records yield no pair; only the phone index is kept.
    TakeMatches(local, phone, 0, compare, [&](int, int p) { match.identicalPhone.push_back(p); });
    TakeMatches(local, phone, 1, compare, [&](int l, int p) { match.pairs.push_back({l, p}); });
    for (int l : local)
        match.pairs.push_back({l, -1});
    for (int p : phone)
        match.pairs.push_back({-1, p});
    return match;
}
