#pragma once
// The information page (key "info"): identity, battery, signal and stores (sub-page 0), the
// battery report (1), time synchronisation (2) and the connection device (3).
#include <mutex>
#include <vector>

#include "host/BluezDevices.h"

#include "phoneinfo/DaytimeClient.h"
#include "phoneinfo/InfoPageData.h"
#include "shell/PageModule.h"

enum InfoSubPage { kInfoBasic = 0, kInfoBattery = 1, kInfoTime = 2, kInfoDevice = 3 };

class CPhoneSession;

class CInfoPage : public CPageModule {
public:
    explicit CInfoPage(CPhoneSession& session);
    ~CInfoPage() override;

    int HandleLink(const std::string& params, const FormData& form) override;
    void GetValue(int group, int item, Variant& result) override;
    void ResetData() override;
    const char* GetKey() const override { return "info"; }

    // The daytime server of the clock synchronisation (the profile's, unless a test sets another).
    void SetDaytimeServer(const DaytimeServer& server) { m_server = server; }
    // A copy of the data, consistent at one moment.
    InfoPageData Data() const;

private:
    CPhoneSession& m_session;

    bool HasData(unsigned subPage) const;
    int Refresh();
    int Synchronise(const FormData& form);
    int StoreDevice(const FormData& form);

    void GetBasicValue(int item, Variant& result) const;
    void GetBatteryValue(int item, Variant& result) const;
    void GetTimeValue(int item, Variant& result) const;
    void GetDeviceValue(int item, Variant& result) const;

    // The page task fills a copy and hands it over at its end, so a value query that comes while
    // it runs (the time sub-page's clocks tick on their own) sees whole values.
    mutable std::mutex m_mutex;
    // The paired Bluetooth phones, asked of BlueZ when the device page asks for their number.
    mutable std::vector<PairedPhone> m_pairedPhones;
    InfoPageData m_data;
    DaytimeServer m_server;
};
