#pragma once
#include <string>
#include <utility>

#include "shell/PageModule.h"

// A page module that only knows its key and keeps every default: stands for a page whose own
// module is not built yet, so links still route and the value query answers the defaults.
class CKeyOnlyPage : public CPageModule {
public:
    CKeyOnlyPage(CWorkSession& session, std::string key) : CPageModule(session), m_key(std::move(key)) {}
    const char* GetKey() const override { return m_key.c_str(); }

private:
    std::string m_key;
};
