/*
 * Serves the "info" page module. It answers value queries from an InfoPageData kept under m_mutex.
 * Its links switch sub-pages, re-read a sub-page, synchronise the clocks or store the connection
 * device. Phone reads and clock synchronisation run through RunPageTask on a copy of the data,
 * which is written back under the lock when the task ends. The device sub-page's values come from
 * the settings, the serial ports and BlueZ rather than from that data.
 */
#include "phoneinfo/InfoPage.h"


#include "host/CodePage.h"
#include "host/Host.h"
#include "host/Settings.h"
#include "link/PhoneSession.h"
#include "phoneinfo/InfoPageTasks.h"
#include "phoneinfo/ConnectionDevices.h"
#include "phoneinfo/DeviceSetting.h"
#include "phoneinfo/InfoReader.h"
#include "phoneinfo/ZoneTime.h"
#include "base/AtoL.h"

namespace {
// Body scripts are consecutive resources, one per sub-page, so the time sub-page (2) gets 345 and
// the device sub-page (3) gets 346.
constexpr int kFirstBodyScript = 343;
// Item number of the paired-phone count; each phone's three items follow it.
constexpr int kPairedPhones = 300;

} // namespace

CInfoPage::CInfoPage(CPhoneSession& session)
    : CPageModule(session), m_session(session), m_server(ConfiguredDaytimeServer())
{
    // Every readable sub-page (0 to 2) starts in its not-read state, for example signalLevel -1,
    // which HasData reports as no data.
    for (unsigned page = kInfoBasic; page <= kInfoTime; ++page) m_data.Reset(page);
    // A first start opens on the connection device.
    m_index = Settings::ChosenDevice().value_or(-1) == -1 ? kInfoDevice : kInfoBasic;
}

CInfoPage::~CInfoPage() = default;

InfoPageData CInfoPage::Data() const
{
    std::lock_guard lock(m_mutex);
    return m_data;
}

void CInfoPage::ResetData()
{
    std::lock_guard lock(m_mutex);
    // Only the current sub-page is cleared, and on the device sub-page Reset changes nothing.
    m_data.Reset(m_index);
}

bool CInfoPage::HasData(unsigned subPage) const
{
    std::lock_guard lock(m_mutex);
    switch (subPage) {
    // Reset puts the signal level back to -1, so if the phone refused the signal query the
    // sub-page still counts as unread and is asked again on the next visit.
    case kInfoBasic: return m_data.signalLevel != -1;
    case kInfoBattery: return m_data.batteryDetailsRead;
    // The device sub-page and unknown numbers always count as read, so switching to them never
    // starts a refresh.
    case kInfoTime: return m_data.clocks.phoneTick != 0;
    default: return true;
    }
}

// Resets the current sub-page and reads it again on the page task thread.
int CInfoPage::Refresh()
{
    // The index is taken before the task starts, so that is the sub-page reset and read.
    const unsigned page = m_index;
    // The device sub-page has nothing to read from the phone; 1 means handled.
    if (page == kInfoDevice) return 1;
    return RunPageTask([this, page] {
        // Starting from the current data keeps the identity texts that Reset leaves alone and the
        // other sub-pages' values. The whole-record write-back below would otherwise lose them.
        InfoPageData data = Data();
        data.Reset(page);
        const int result = ReadInfoSubPage(m_session, page, data);
        std::lock_guard lock(m_mutex);
        m_data = data;
        return result;
    });
}

int CInfoPage::Synchronise(const FormData& form)
{
    return RunPageTask([this, &form] {
        // Only the clocks are copied and written back; the rest of m_data is not touched.
        InfoClocks clocks = Data().clocks;
        const int result = SyncClock(m_session, form, m_server, clocks);
        std::lock_guard lock(m_mutex);
        m_data.clocks = clocks;
        return result;
    });
}

int CInfoPage::StoreDevice(const FormData& form)
{
    // The port paths go in first, then the device number from the form, for example 5 for
    // "device=1&COM=COM5". The answer is always 1.
    StorePortPaths(form);
    Settings::SetDevice(ParseDeviceSetting(form));
    return 1;
}

int CInfoPage::HandleLink(const std::string& params, const FormData& form)
{
    if (params.starts_with("index=")) {
        // Only the four sub-pages exist; another number would name a page resource that is none.
        const long page = AtoL(params.c_str() + 6);
        if (page < kInfoBasic || page > kInfoDevice) return 1;
        m_index = static_cast<unsigned>(page);
        // Only sub-pages 0 to 2 read from the phone, and only when HasData finds nothing. A
        // sub-page already read shows its earlier values until it is refreshed.
        if (m_index <= kInfoTime && !HasData(m_index)) Refresh();
        return 1;
    }
    if (params.starts_with("menu=0")) {
        // Re-reads the current sub-page; on the device sub-page Refresh returns at once.
        Refresh();
        return 1;
    }
    if (params.starts_with("sync")) return Synchronise(form);
    if (params.starts_with("settings")) return StoreDevice(form);
    if (params.starts_with("connect")) {
        // Connecting always lands on the basic sub-page and reads it again, even when it already
        // has data.
        m_index = kInfoBasic;
        Refresh();
        return 1;
    }
    return CPageModule::HandleLink(params, form);
}

void CInfoPage::GetValue(int group, int item, Variant& result)
{
    switch (group) {
    // Worked: on the device sub-page (index 3) this gives 343 + 3 = 346.
    case kGroupBodyScript: result.SetInt(kFirstBodyScript + static_cast<int32_t>(m_index)); return;
    case kGroupCommands: result.SetText("刷新"); return;
    // Five newline-separated titles: the page's own, then one per sub-page in index order.
    case kGroupTitle: result.SetText("手机信息\n基本信息\n电池信息\n时间同步\n连接设备"); return;
    // Groups 0 to 3 follow the InfoSubPage numbering.
    case 0: GetBasicValue(item, result); return;
    case 1: GetBatteryValue(item, result); return;
    case 2: GetTimeValue(item, result); return;
    case 3: GetDeviceValue(item, result); return;
    default:
        // Negative groups belong to the base module; other unknown groups leave result untouched.
        if (group < 0) CPageModule::GetValue(group, item, result);
        return;
    }
}

// What the phone says is text (the page escapes it); the bars are our own markup.
void CInfoPage::GetBasicValue(int item, Variant& result) const
{
    std::lock_guard lock(m_mutex);
    const InfoPageData& d = m_data;
    switch (item) {
    case 0: result.SetText(d.manufacturer); break;
    case 1: result.SetText(d.model); break;
    case 2: result.SetText(d.softwareVersion); break;
    case 3: result.SetText(d.softwareDate); break;
    case 4: result.SetText(d.hardwareVersion); break;
    case 5: result.SetText(d.serialNumber); break;
    case 6: result.SetMarkup(BatteryText(d.batteryStatus, d.batteryLevel)); break;
    case 7: result.SetMarkup(SignalText(d.signalLevel)); break;
    case 8: result.SetText(StoreCountText(d.phonebookUsed, d.phonebookCapacity)); break;
    case 9: result.SetText(StoreCountText(d.calendarUsed, d.calendarCapacity)); break;
    case 10: result.SetText(StoreCountText(d.phoneMessagesUsed, d.phoneMessagesTotal)); break;
    case 100: result.SetText(d.subscriberIdentity); break;
    case 101: result.SetText(d.messageCentre); break;
    case 102: result.SetText(StoreCountText(d.simMessagesUsed, d.simMessagesTotal)); break;
    default: result.SetText(""); break;
    }
}

void CInfoPage::GetBatteryValue(int item, Variant& result) const
{
    std::lock_guard lock(m_mutex);
    // Until a report has been read, every item is empty rather than a text made from the zeroed
    // BatteryDetails.
    result.SetText(m_data.batteryDetailsRead ? BatteryDetailText(item, m_data.batteryDetails) : std::string());
}

// The clocks run on from the moment they were obtained, without asking the phone again.
void CInfoPage::GetTimeValue(int item, Variant& result) const
{
    std::lock_guard lock(m_mutex);
    const InfoClocks& c = m_data.clocks;
    const uint32_t now = TheHost().TickCount();
    switch (item) {
    case 0: result.SetDate(TheHost().LocalTime()); break;
    case 1:
        // Worked: a phone clock read at tick 5000 showing 12:00:00 is shown as 12:01:00 at tick
        // 65500, because 60500 ms truncates to 60 seconds. With tick 0 the result stays unset.
        if (c.phoneTick != 0) result.SetDate(AddSeconds(c.phoneTime, ElapsedSeconds(c.phoneTick, now)));
        break;
    case 2:
        if (c.internetTick != 0) result.SetDate(AddSeconds(c.internetTime, ElapsedSeconds(c.internetTick, now)));
        break;
    default: break;
    }
}

// Items 1 and up: the state of COM<item>. Items 100 + n: the device path COM<n> stands for; 200 + n
// what is behind it (the virtual phone). Item 300: how many paired Bluetooth phones there are (asked
// of BlueZ now); 301 + 3i, 302 + 3i, 303 + 3i: phone i's name, address and whether it is connected.
void CInfoPage::GetDeviceValue(int item, Variant& result) const
{
    // Only the count query asks BlueZ, outside the lock. The list is kept for the per-phone items,
    // so item 300 must be asked before 301 and up.
    if (item == kPairedPhones) {
        std::vector<PairedPhone> phones = ListPairedPhones();
        std::lock_guard lock(m_mutex);
        m_pairedPhones = std::move(phones);
        result.SetInt(static_cast<int32_t>(m_pairedPhones.size()));
    } else if (item > kPairedPhones) {
        std::lock_guard lock(m_mutex);
        // Worked: item 305 gives phone (305 - 301) / 3 = 1 and field 4 % 3 = 1, the address. An
        // index past the list leaves result unset.
        const size_t index = static_cast<size_t>(item - kPairedPhones - 1) / 3;
        if (index >= m_pairedPhones.size()) return;
        const PairedPhone& p = m_pairedPhones[index];
        switch ((item - kPairedPhones - 1) % 3) {
        case 0: result.SetText(Utf8ToGbk(p.name)); break;
        case 1: result.SetText(p.address); break;
        default: result.SetInt(p.connected ? 1 : 0); break;
        }
    } else if (item == 0) result.SetInt(Settings::ChosenDevice().value_or(-1));
    else if (item >= 100 + kFirstSerialPort && item <= 100 + kLastSerialPort)
        result.SetText(Settings::PortPath(item - 100));
    else if (item >= 200 + kFirstSerialPort && item <= 200 + kLastSerialPort)
        result.SetText(SerialPortKind(item - 200));
    else if (item >= 1 && item < 100) result.SetInt(SerialPortState(item));
}
