#pragma once
// A message storage of the phone ("ME" the phone memory, "SM" the SIM card): PDUs with their status
// (0 received unread, 1 received read, 2 stored unsent, 3 stored sent) and index, kept as lines
// "index status hex-PDU" in <state>/sms/<name>.txt.
#include <string>
#include <vector>

namespace sim {

struct StoredMessage {
    int index = 0;
    int status = 0;
    std::string pdu; // bytes, the service-centre part first
};

class MessageStorage {
public:
    MessageStorage(std::string name, int capacity, std::string file);

    const std::string& Name() const { return m_name; }
    int Capacity() const { return m_capacity; }
    // A phone with more room (benchmarks that need more messages than a T610 holds).
    void SetCapacity(int capacity) { m_capacity = capacity; }
    int Used() const { return static_cast<int>(m_messages.size()); }
    const std::vector<StoredMessage>& Messages() const { return m_messages; }
    StoredMessage* Find(int index);

    // Stores at the lowest free index (from 1); -1 when full.
    int Add(int status, const std::string& pdu);
    bool Remove(int index);
    bool SetStatus(int index, int status);
    void Clear();

    void Load();
    void Save() const;

private:
    std::string m_name;
    int m_capacity;
    std::string m_file;
    std::vector<StoredMessage> m_messages; // by index
};

} // namespace sim
