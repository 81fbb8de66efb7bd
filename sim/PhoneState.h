#pragma once
// Everything the phone keeps, in one state folder that tests and demos seed and read back:
//   <state>/phone.conf      settings (PhoneSettings)
//   <state>/fs/...          the file system, "telecom/devinfo.txt" among it
//   <state>/irmc/pb|cal|nt  the IrMC stores
//   <state>/sms/ME.txt SM.txt sent.txt   message storages and the messages sent
#include <memory>
#include <string>
#include <vector>

#include "host/SystemTime.h"
#include "sim/IrmcStore.h"
#include "sim/MessageStorage.h"
#include "sim/PhoneFileSystem.h"
#include "sim/PhoneSettings.h"

namespace sim {

struct SentMessage {
    int reference = 0;
    std::string pdu; // as sent: service-centre part first
};

class PhoneState {
public:
    explicit PhoneState(const std::string& folder); // loads what the folder holds
    static bool HoldsState(const std::string& folder);
    // Empties the folder and starts afresh with an empty phone.
    void Wipe();

    PhoneFileSystem& Files() { return m_files; }
    IrmcStore& Phonebook() { return *m_stores[0]; }
    IrmcStore& Calendar() { return *m_stores[1]; }
    IrmcStore& Notes() { return *m_stores[2]; }
    IrmcStore* FindStore(const std::string& name);
    MessageStorage* FindStorage(const std::string& name); // "ME", "SM"
    MessageStorage& PhoneMemory() { return *m_storages[0]; }
    MessageStorage& SimCard() { return *m_storages[1]; }

    PhoneSettings& Settings() { return m_settings; }
    void SaveSettings() const;

    // The phone's clock (local time of its zone) and setting it.
    SystemTime Clock() const;
    void SetClock(const SystemTime& time);

    const std::vector<SentMessage>& Sent() const { return m_sent; }
    int AddSent(const std::string& pdu); // answers the message reference
    // Messages handed over for sending (accepted or not) since the phone started.
    long sendAttempts = 0;
    // Messages deleted one by one (AT+CMGD=n) since the phone started.
    long deletes = 0;
    const std::string& Folder() const { return m_folder; }

private:
    void LoadSent();

    std::string m_folder;
    PhoneSettings m_settings;
    PhoneFileSystem m_files;
    std::vector<std::unique_ptr<IrmcStore>> m_stores;
    std::vector<std::unique_ptr<MessageStorage>> m_storages;
    std::vector<SentMessage> m_sent;
    int m_nextReference = 1;
};

// Fills an empty state with a phone that looks used: contacts, messages, pictures, ringtones.
void SeedDefault(PhoneState& state);

} // namespace sim
