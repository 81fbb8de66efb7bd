#pragma once
// The one document: owns the seven page modules and routes app:// requests to them.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "shell/PageModule.h"
#include "shell/StatusText.h"

constexpr int kModuleCount = 7;
enum ModuleIndex { kModuleInfo = 0, kModuleHelp, kModuleLogo, kModuleRingtone, kModuleSms, kModuleCard, kModuleBook };

// 1 while a link request, a document operation or a frame command is handled. Set and read on
// the user-interface thread only: through BusyScope, and by the main frame's upload command, which
// sets and clears it around the upload itself.
extern int g_busy;

// Sets g_busy for one operation and restores it however the operation ends (an operation inside
// another leaves it set).
class BusyScope {
public:
    BusyScope() : m_previous(g_busy) { g_busy = 1; }
    ~BusyScope() { g_busy = m_previous; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int m_previous;
};

class CCalyxaDoc {
public:
    // Creates the modules in index order, then resets each; the application passes its own list
    // (CreatePageModule), tests put their own modules in.
    explicit CCalyxaDoc(const std::function<std::unique_ptr<CPageModule>(int)>& createModule);
    ~CCalyxaDoc(); // deletes them in index order

    void DispatchLink(const std::string& request, const FormData& form);
    void GetValue(int group, int item, Variant& result);
    int OnImageContextMenu(const ImageElement& element);
    int PlayMidi(const std::string& url); // 1: the link was taken (the navigation is cancelled)

    CPageModule* Module(int index) const { return m_modules[static_cast<size_t>(index)].get(); }
    int CurrentIndex() const { return m_current; }
    CPageModule* Current() const { return Module(m_current); }

private:
    std::array<std::unique_ptr<CPageModule>, kModuleCount> m_modules;
    int m_current = 0;
};
