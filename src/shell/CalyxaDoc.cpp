#include "shell/CalyxaDoc.h"

#include <cstring>

#include "host/Host.h"

int g_busy = 0;

CCalyxaDoc::CCalyxaDoc(const std::function<std::unique_ptr<CPageModule>(int)>& createModule)
{
    for (int i = 0; i < kModuleCount; ++i) m_modules[static_cast<size_t>(i)] = createModule(i);
    for (auto& module : m_modules) module->ResetData();
}

CCalyxaDoc::~CCalyxaDoc()
{
    for (auto& module : m_modules) module.reset();
}

// "info/connect" reaches module info with "connect"; the key is a prefix test, and the one
// character after it (normally "/") is skipped.
void CCalyxaDoc::DispatchLink(const std::string& request, const FormData& form)
{
    for (int i = 0; i < kModuleCount; ++i) {
        CPageModule* module = Module(i);
        const char* key = module->GetKey();
        const size_t length = std::strlen(key);
        if (request.compare(0, length, key) != 0) continue;
        m_current = i;
        const std::string params = request.size() > length + 1 ? request.substr(length + 1) : std::string();
        if (module->HandleLink(params, form)) TheHost().RefreshViews();
        return;
    }
}

void CCalyxaDoc::GetValue(int group, int item, Variant& result)
{
    if (group == kGroupModuleKey) {
        result.SetText(Current()->GetKey());
        return;
    }
    Current()->GetValue(group, item, result);
}

int CCalyxaDoc::OnImageContextMenu(const ImageElement& element)
{
    if (g_busy) return 0;
    BusyScope busy;
    return Module(kModuleLogo)->OnImageContextMenu(element);
}

int CCalyxaDoc::PlayMidi(const std::string& url)
{
    if (g_busy) return 1;
    BusyScope busy;
    Module(kModuleRingtone)->PlayMidi(url);
    return 1;
}
