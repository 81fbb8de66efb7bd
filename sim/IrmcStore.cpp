/*
 * Keeps one IrMC store in memory and mirrors every change to its folder on disk. Add, Update and
 * Remove change the records, and each passes through Log, which advances the counter, trims the
 * log to kLogCapacity and rewrites the meta and log files. Load rebuilds the records, counter,
 * next LUID, lost mark and log from those files. All disk writes go through WriteWholeFile and
 * ignore its result.
 */
#include "sim/IrmcStore.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "sim/FileUtil.h"

namespace fs = std::filesystem;

namespace sim {

// Until Load reads a saved id, the database id is a fixed prefix followed by the store name, so
// each store gets a different id.
IrmcStore::IrmcStore(std::string name, std::string extension, uint32_t maxRecords, std::string folder)
    : m_name(std::move(name)), m_extension(std::move(extension)), m_maxRecords(maxRecords),
      m_folder(std::move(folder)), m_databaseId("5A3C" + m_name)
{
}

const IrmcRecord* IrmcStore::Find(const std::string& luid) const
{
    for (const auto& r : m_records)
        if (r.luid == luid) return &r;
    return nullptr;
}

bool IrmcStore::LostChangesSince(uint32_t since) const
{
    // Example: after 70 changes with room for 64, the log holds 7 to 70 and m_oldestLost is 6. A
    // client since 5 has missed change 6; a client since 6 has not.
    return m_oldestLost != 0 && since < m_oldestLost;
}

std::string IrmcStore::Add(const std::string& text)
{
    // A full store returns "" and leaves the counter, the log and the next LUID unchanged.
    if (m_records.size() >= m_maxRecords) return {};
    // LUIDs are handed out in increasing order and never reused; only Clear starts them again from
    // 1.
    IrmcRecord r{std::to_string(m_nextLuid++), text};
    // The record file is written before the change is logged, and logging saves the advanced next
    // LUID.
    SaveRecord(r);
    m_records.push_back(r);
    Log('M', r.luid);
    return r.luid;
}

bool IrmcStore::Update(const std::string& luid, const std::string& text)
{
    for (auto& r : m_records) {
        if (r.luid != luid) continue;
        r.text = text;
        SaveRecord(r);
        // An update is logged as 'M', the same kind as an add.
        Log('M', luid);
        return true;
    }
    return false;
}

bool IrmcStore::Remove(const std::string& luid)
{
    const auto it = std::find_if(m_records.begin(), m_records.end(), [&](const IrmcRecord& r) { return r.luid == luid; });
    if (it == m_records.end()) return false;
    std::error_code ec;
    // Errors are ignored, so a missing file does not stop the record from being dropped and the
    // change from being logged.
    fs::remove(m_folder + "/records/" + it->luid + m_extension, ec);
    m_records.erase(it);
    Log('D', luid);
    return true;
}

void IrmcStore::ResetCounter()
{
    // Records and the next LUID stay as they are.
    m_counter = 0;
    m_oldestLost = 0;
    m_log.clear();
    SaveMeta();
}

void IrmcStore::Clear()
{
    // The whole folder goes, and SaveMeta then writes a fresh meta file and an empty log.
    RemoveTree(m_folder);
    m_records.clear();
    m_log.clear();
    m_counter = 0;
    m_oldestLost = 0;
    m_nextLuid = 1;
    SaveMeta();
}

void IrmcStore::Log(char kind, const std::string& luid)
{
    // Incremented before the push, so the first change of a fresh store has counter 1.
    ++m_counter;
    m_log.push_back({kind, m_counter, luid});
    while (m_log.size() > kLogCapacity) {
        // Each dropped change moves the mark to its own counter, so the mark ends at the newest
        // change dropped.
        m_oldestLost = m_log.front().counter;
        m_log.pop_front();
    }
    SaveMeta();
}

void IrmcStore::SaveRecord(const IrmcRecord& record) const
{
    MakeFolders(m_folder + "/records");
    WriteWholeFile(m_folder + "/records/" + record.luid + m_extension, record.text);
}

void IrmcStore::SaveMeta() const
{
    MakeFolders(m_folder);
    std::ostringstream meta;
    // One "meta" file holds the counter, the next LUID, the lost mark and the database id, one
    // key=value a line.
    meta << "cc=" << m_counter << "\nnext=" << m_nextLuid << "\nlost=" << m_oldestLost << "\ndid=" << m_databaseId
         << "\n";
    WriteWholeFile(m_folder + "/meta", meta.str());
    std::ostringstream log;
    for (const auto& c : m_log) log << c.kind << ' ' << c.counter << ' ' << c.luid << "\n";
    WriteWholeFile(m_folder + "/log", log.str());
}

void IrmcStore::Load()
{
    // The counter and other scalars are not reset here, so values missing from the meta file keep
    // what the object already holds.
    m_records.clear();
    m_log.clear();
    std::string text;
    if (ReadWholeFile(m_folder + "/meta", text)) {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            const size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
            const uint32_t n = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
            if (key == "cc") m_counter = n;
            else if (key == "next") m_nextLuid = std::max<uint32_t>(n, 1);
            else if (key == "lost") m_oldestLost = n;
            else if (key == "did" && !value.empty()) m_databaseId = value;
        }
    }
    if (ReadWholeFile(m_folder + "/log", text)) {
        std::istringstream in(text);
        IrmcChange c;
        while (in >> c.kind >> c.counter >> c.luid) m_log.push_back(c);
    }
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(m_folder + "/records", ec)) {
        const std::string file = item.path().filename().string();
        // Only files named with the extension and a non-empty stem count, so temporary files
        // ending in kPartialSuffix are passed over.
        if (!file.ends_with(m_extension) || file.size() == m_extension.size()) continue;
        IrmcRecord r{file.substr(0, file.size() - m_extension.size()), {}};
        if (ReadWholeFile(item.path().string(), r.text)) m_records.push_back(std::move(r));
    }
    // Records in the order they were made: numeric LUIDs first by value, any others by name.
    std::sort(m_records.begin(), m_records.end(), [](const IrmcRecord& a, const IrmcRecord& b) {
        const unsigned long na = std::strtoul(a.luid.c_str(), nullptr, 10);
        const unsigned long nb = std::strtoul(b.luid.c_str(), nullptr, 10);
        // Numeric comparison puts "2" before "10", which plain string order would reverse. Equal
        // numeric values fall back to the name.
        return na != nb ? na < nb : a.luid < b.luid;
    });
}

} // namespace sim
