// Objects from elsewhere put on the phone by the same copy as a check's differences.
#include "contacts/SyncListPage.h"

int CSyncListPage::CopyPairsToPhone(std::vector<std::unique_ptr<SyncPair>> pairs)
{
    ClearPairs();
    std::vector<int32_t> ids;
    int32_t id = 0;
    for (auto& pair : pairs) {
        pair->id = ++id;
        ids.push_back(id);
        m_pairs.push_back(std::move(pair));
    }
    const int result = CopyToPhone(ids);
    ClearPairs();
    return result;
}
