#pragma once
// One IrMC object store of the phone ("pb", "cal", "nt"): records with their LUIDs, the change
// counter and the change log. Kept under <state>/irmc/<name>/: one file per record named by its
// LUID, "cc" (the counter), "log" (one change a line: "M 58 12"), "next" (the next LUID).
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace sim {

struct IrmcRecord {
    std::string luid;
    std::string text; // the vObject as stored, without X-IRMC-LUID
};

struct IrmcChange {
    char kind = 'M'; // 'M' added or modified, 'D' deleted
    uint32_t counter = 0;
    std::string luid;
};

class IrmcStore {
public:
    // The change log keeps this many changes; older ones are dropped and reported as an overflow.
    static constexpr size_t kLogCapacity = 64;

    IrmcStore(std::string name, std::string extension, uint32_t maxRecords, std::string folder);

    const std::string& Name() const { return m_name; }
    const std::string& Extension() const { return m_extension; } // ".vcf"
    uint32_t MaxRecords() const { return m_maxRecords; }
    const std::string& DatabaseId() const { return m_databaseId; }

    const std::vector<IrmcRecord>& Records() const { return m_records; }
    const IrmcRecord* Find(const std::string& luid) const;
    uint32_t ChangeCounter() const { return m_counter; }
    const std::deque<IrmcChange>& ChangeLog() const { return m_log; }
    // True when changes after `since` were dropped from the log.
    bool LostChangesSince(uint32_t since) const;

    // Each change moves the counter on by one and logs it. Add answers the new LUID, "" when full.
    std::string Add(const std::string& text);
    bool Update(const std::string& luid, const std::string& text);
    bool Remove(const std::string& luid);
    // A reset phone: counter 0, empty log.
    void ResetCounter();
    void Clear(); // no records, counter 0, empty log, LUIDs from 1

    void Load();

private:
    void Log(char kind, const std::string& luid);
    void SaveRecord(const IrmcRecord& record) const;
    void SaveMeta() const;

    std::string m_name;
    std::string m_extension;
    uint32_t m_maxRecords;
    std::string m_folder;
    std::string m_databaseId;
    std::vector<IrmcRecord> m_records;
    std::deque<IrmcChange> m_log;
    uint32_t m_counter = 0;
    uint32_t m_oldestLost = 0; // the counter of the newest change dropped from the log, 0 none
    uint32_t m_nextLuid = 1;
};

} // namespace sim
