/*
 * Builds the page modules through the supplied factory and sends each request to the first module,
 * in index order, whose key starts the request. Value queries go to the module most recently
 * routed to. Picture context menus and MIDI playback go to fixed modules and run inside the
 * session's busy scope.
 */
#include "shell/CalyxaDoc.h"

#include <cstring>

#include "host/Host.h"

CCalyxaDoc::CCalyxaDoc(CWorkSession& session, const std::function<std::unique_ptr<CPageModule>(int)>& createModule)
    : m_session(session)
{
    // The factory is called once for each index from 0 to 6. Each result must be non-null, because
    // the next line calls ResetData on every module.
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
        // This is a prefix test in index order, so the key "info" would also take "infox/...". A
        // request that matches no key is ignored and leaves the current module unchanged.
        if (request.compare(0, length, key) != 0) continue;
        // This is set before HandleLink runs and is kept whatever HandleLink answers, so later
        // value queries go to this module.
        m_current = i;
        // For example, "info/connect" with key "info" (length 4) is longer than 5, so params
        // becomes substr(5), which is "connect". Both "info" and "info/" give empty params.
        const std::string params = request.size() > length + 1 ? request.substr(length + 1) : std::string();
        // The views are refreshed only when the module answers nonzero.
        if (module->HandleLink(params, form)) TheHost().RefreshViews();
        return;
    }
}

void CCalyxaDoc::GetValue(int group, int item, Variant& result)
{
    // The module key group is answered here for every module, so modules never see it.
    if (group == kGroupModuleKey) {
        result.SetText(Current()->GetKey());
        return;
    }
    Current()->GetValue(group, item, result);
}

int CCalyxaDoc::OnImageContextMenu(const ImageElement& element)
{
    if (m_session.IsBusy()) return 0;
    CBusyState::Scope busy(m_session.Busy());
    return Module(kModuleLogo)->OnImageContextMenu(element);
}

int CCalyxaDoc::PlayMidi(const std::string& url)
{
    // This answers 1 even when the request is dropped as busy, so the navigation is still
    // cancelled.
    if (m_session.IsBusy()) return 1;
    CBusyState::Scope busy(m_session.Busy());
    Module(kModuleRingtone)->PlayMidi(url);
    return 1;
}
