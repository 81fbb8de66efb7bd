/*
 * Loads and saves the phone's state folder: settings, three IrMC stores, two message storages and
 * the sent messages. The clock is kept as an offset from the host clock, so it keeps running
 * between runs. Sent messages get cycling references and are appended to sent.txt one line each.
 */
#include "sim/PhoneState.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim/FileUtil.h"

namespace sim {
namespace {

// These convert between FileTime counts of 100-nanosecond ticks since 1601 and Unix seconds.
constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;
constexpr int64_t kTicksPerSecond = 10000000LL;

// Seconds since 1970 of a time record, read as if it were universal time.
int64_t ToSeconds(const SystemTime& st)
{
    return static_cast<int64_t>(SystemTimeToFileTime(st) / kTicksPerSecond) - kSecondsFrom1601To1970;
}

} // namespace

PhoneState::PhoneState(const std::string& folder) : m_folder(folder), m_files(folder + "/fs")
{
    MakeFolders(m_folder + "/fs");
    std::string text;
    // A folder without phone.conf gets the default settings written at once.
    if (ReadWholeFile(m_folder + "/phone.conf", text)) m_settings.FromText(text);
    else SaveSettings();
    // Phonebook(), Calendar(), Notes(), PhoneMemory() and SimCard() index by this order, so it
    // must not change.
    m_stores.push_back(std::make_unique<IrmcStore>("pb", ".vcf", 510, m_folder + "/irmc/pb"));
    m_stores.push_back(std::make_unique<IrmcStore>("cal", ".vcs", 380, m_folder + "/irmc/cal"));
    m_stores.push_back(std::make_unique<IrmcStore>("nt", ".vnt", 50, m_folder + "/irmc/nt"));
    for (auto& s : m_stores) s->Load();
    m_storages.push_back(std::make_unique<MessageStorage>("ME", 150, m_folder + "/sms/ME.txt"));
    m_storages.push_back(std::make_unique<MessageStorage>("SM", 30, m_folder + "/sms/SM.txt"));
    for (auto& s : m_storages) s->Load();
    LoadSent();
}

bool PhoneState::HoldsState(const std::string& folder)
{
    std::error_code ec;
    return std::filesystem::exists(folder + "/phone.conf", ec);
}

void PhoneState::Wipe()
{
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(m_folder, ec)) RemoveTree(item.path().string());
    MakeFolders(m_folder + "/fs");
    m_settings = PhoneSettings{};
    SaveSettings();
    for (auto& s : m_stores) s->Clear();
    for (auto& s : m_storages) s->Clear();
    m_sent.clear();
    m_nextReference = 1;
}

IrmcStore* PhoneState::FindStore(const std::string& name)
{
    for (auto& s : m_stores)
        if (s->Name() == name) return s.get();
    return nullptr;
}

MessageStorage* PhoneState::FindStorage(const std::string& name)
{
    for (auto& s : m_storages)
        if (s->Name() == name) return s.get();
    return nullptr;
}

void PhoneState::SaveSettings() const
{
    WriteWholeFile(m_folder + "/phone.conf", m_settings.ToText());
}

SystemTime PhoneState::Clock() const
{
    // timeZone counts quarter hours, so the default 32 adds 28800 seconds (eight hours) before the
    // offset.
    const int64_t now = static_cast<int64_t>(std::time(nullptr)) + m_settings.timeZone * 900LL + m_settings.clockOffset;
    SystemTime st = FileTimeToSystemTime(static_cast<FileTime>((now + kSecondsFrom1601To1970) * kTicksPerSecond));
    st.wMilliseconds = 0;
    return st;
}

void PhoneState::SetClock(const SystemTime& time)
{
    const int64_t now = static_cast<int64_t>(std::time(nullptr)) + m_settings.timeZone * 900LL;
    // Stores how far the wanted time is from the zoned host time, so a Clock() call right after
    // returns that time to the second.
    m_settings.clockOffset = ToSeconds(time) - now;
    SaveSettings();
}

int PhoneState::AddSent(const std::string& pdu)
{
    const int reference = m_nextReference;
    // References run 1, 2, ..., 255 and then wrap: 255 % 255 + 1 gives 1.
    m_nextReference = m_nextReference % 255 + 1;
    m_sent.push_back({reference, pdu});
    MakeFolders(m_folder + "/sms");
    std::ofstream out(m_folder + "/sms/sent.txt", std::ios::app);
    out << reference << ' ' << ToHex(pdu) << "\n";
    return reference;
}

void PhoneState::LoadSent()
{
    m_sent.clear();
    std::string text;
    if (!ReadWholeFile(m_folder + "/sms/sent.txt", text)) return;
    std::istringstream in(text);
    SentMessage m;
    std::string hex;
    while (in >> m.reference >> hex) {
        if (!FromHex(hex, m.pdu)) continue;
        m_sent.push_back(m);
        // The next reference follows the last line read. Reading stops at the first line that is
        // not a number followed by a token.
        m_nextReference = m.reference % 255 + 1;
    }
}

} // namespace sim
