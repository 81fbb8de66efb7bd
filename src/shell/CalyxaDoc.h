#pragma once
// The one document: owns the seven page modules and routes app:// requests to them.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "shell/PageModule.h"

constexpr int kModuleCount = 7;
enum ModuleIndex { kModuleInfo = 0, kModuleHelp, kModuleLogo, kModuleRingtone, kModuleSms, kModuleCard, kModuleBook };

// 1 while a link request, a document operation or a frame command is handled.
extern int g_busy;

// printf-style text into the status bar's message pane; a null format puts an empty text there.
// Callable from any thread.
void SetStatusText(const char* format, ...) __attribute__((format(printf, 1, 2)));

class CCalyxaDoc {
public:
    CCalyxaDoc();  // creates the modules in index order, then resets each
    // The same with another source of modules (tests put their own modules in).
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

// Creates the module of an index; the one place that knows the module classes.
std::unique_ptr<CPageModule> CreatePageModule(int index);
