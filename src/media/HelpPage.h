#pragma once
// The help page (key "help"): the maker's home page in the system browser, the guest book in the
// main view and the version notes as a modal page dialog.
#include "shell/PageModule.h"

// The maker's web site; the guest book is "/guestbook" on it.
constexpr const char* kMakerSite = "www.orvelle.com";

class CHelpPage : public CPageModule {
public:
    explicit CHelpPage(CWorkSession& session) : CPageModule(session) {}
    ~CHelpPage() override = default;
    int HandleLink(const std::string& params, const FormData& form) override;
    void GetValue(int group, int item, Variant& result) override;
    const char* GetKey() const override { return "help"; }
};
