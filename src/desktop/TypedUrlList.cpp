/*
 * Keeps the typed addresses in a fixed array of kSize strings, most recent first, read from and
 * written to the profile slot by slot. Add reorders the array in place, and Normalise prepares
 * text for it.
 */
#include "desktop/TypedUrlList.h"

#include "base/TextCompare.h"
#include "host/Settings.h"

void CTypedUrlList::Load()
{
    for (int i = 0; i < kSize; ++i) m_entries[static_cast<size_t>(i)] = Settings::TypedUrl(static_cast<size_t>(i));
}

void CTypedUrlList::Save() const
{
    for (int i = 0; i < kSize; ++i) {
        const std::string& e = m_entries[static_cast<size_t>(i)];
        // Empty slots are not written.
        if (!e.empty()) Settings::SetTypedUrl(static_cast<size_t>(i), e);
    }
}

void CTypedUrlList::Add(const std::string& address)
{
    // With no match, i stays at the last slot, and the shift drops that entry. The search leaves
    // out the last slot because a match there ends the same way.
    int i = kSize - 1;
    for (int k = 0; k < kSize - 1; ++k)
        if (EqualNoCase(m_entries[static_cast<size_t>(k)], address)) {
            i = k;
            break;
        }
    // For example, with a match at 3, entries 0 to 2 move to 1 to 3 and the old copy at 3 is
    // overwritten.
    for (; i > 0; --i) m_entries[static_cast<size_t>(i)] = m_entries[static_cast<size_t>(i - 1)];
    m_entries[0] = address;
}

std::string CTypedUrlList::Normalise(const std::string& text)
{
    size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    std::string t = text.substr(b, e - b);
    if (t.empty()) return t;
    if (!EqualNoCase(t.substr(0, 7), "http://")) t = "http://" + t;
    return t;
}
