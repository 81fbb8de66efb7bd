/*
 * Keeps one storage's messages in a vector ordered by index and mirrors every change to its file.
 * Add, Remove, SetStatus and Clear change the vector and then rewrite the whole file through Save,
 * while Load replaces the vector with what the file holds. Find hands out a pointer into the
 * vector, which is good only until the vector next grows or shrinks.
 */
#include "sim/MessageStorage.h"

#include <algorithm>
#include <sstream>

#include "sim/FileUtil.h"

namespace sim {

MessageStorage::MessageStorage(std::string name, int capacity, std::string file)
    : m_name(std::move(name)), m_capacity(capacity), m_file(std::move(file))
{
}

StoredMessage* MessageStorage::Find(int index)
{
    for (auto& m : m_messages)
        if (m.index == index) return &m;
    return nullptr;
}

int MessageStorage::Add(int status, const std::string& pdu)
{
    // SetCapacity may have lowered the capacity below Used; Add then refuses until enough messages
    // are removed.
    if (Used() >= m_capacity) return -1;
    int index = 1;
    // Indices 1, 2, 4 stop the loop at 4 and give 3; indices 1, 2, 3 give 4.
    for (const auto& m : m_messages) { // sorted by index: the first gap
        if (m.index != index) break;
        ++index;
    }
    m_messages.push_back({index, status, pdu});
    std::sort(m_messages.begin(), m_messages.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    Save();
    return index;
}

bool MessageStorage::Remove(int index)
{
    const auto it = std::find_if(m_messages.begin(), m_messages.end(), [&](const auto& m) { return m.index == index; });
    if (it == m_messages.end()) return false;
    m_messages.erase(it);
    Save();
    return true;
}

bool MessageStorage::SetStatus(int index, int status)
{
    StoredMessage* m = Find(index);
    if (!m) return false;
    m->status = status;
    Save();
    return true;
}

void MessageStorage::Clear()
{
    m_messages.clear();
    Save();
}

void MessageStorage::Load()
{
    m_messages.clear();
    std::string text;
    if (!ReadWholeFile(m_file, text)) return;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        StoredMessage m;
        std::string hex;
        // A line is skipped if it has fewer than three fields, an index below 1, or a hex that
        // FromHex rejects; capacity is not checked here.
        if (!(fields >> m.index >> m.status >> hex) || m.index < 1 || !FromHex(hex, m.pdu)) continue;
        // Of two lines with one index, the first is kept.
        if (Find(m.index)) continue;
        m_messages.push_back(std::move(m));
    }
    std::sort(m_messages.begin(), m_messages.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
}

void MessageStorage::Save() const
{
    std::ostringstream out;
    for (const auto& m : m_messages) out << m.index << ' ' << m.status << ' ' << ToHex(m.pdu) << "\n";
    const size_t slash = m_file.rfind('/');
    if (slash != std::string::npos) MakeFolders(m_file.substr(0, slash));
    WriteWholeFile(m_file, out.str());
}

} // namespace sim
