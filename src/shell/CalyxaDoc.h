#pragma once
// The one document: owns the seven page modules and routes app:// requests to them.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "shell/PageModule.h"
#include "shell/StatusText.h"
#include "host/WorkSession.h"

constexpr int kModuleCount = 7;
enum ModuleIndex { kModuleInfo = 0, kModuleHelp, kModuleLogo, kModuleRingtone, kModuleSms, kModuleCard, kModuleBook };

class CCalyxaDoc {
public:
    // Creates the modules in index order, then resets each; the application passes its own list
    // (CreatePageModule), tests put their own modules in. The picture menu and the MIDI link mark the
    // session busy while they run; one arriving while it is busy is dropped.
    CCalyxaDoc(CWorkSession& session, const std::function<std::unique_ptr<CPageModule>(int)>& createModule);
    ~CCalyxaDoc(); // deletes them in index order

    void DispatchLink(const std::string& request, const FormData& form);
    void GetValue(int group, int item, Variant& result);
    int OnImageContextMenu(const ImageElement& element);
    int PlayMidi(const std::string& url); // 1: the link was taken (the navigation is cancelled)

    CPageModule* Module(int index) const { return m_modules[static_cast<size_t>(index)].get(); }
    int CurrentIndex() const { return m_current; }
    CPageModule* Current() const { return Module(m_current); }
    CWorkSession& Session() const { return m_session; }

private:
    CWorkSession& m_session;
    std::array<std::unique_ptr<CPageModule>, kModuleCount> m_modules;
    int m_current = 0;
};
