/*
 * Shows each sync step on the status line in the kind name given at construction. FirstRead shows
 * an information box instead, and Done clears the line.
 */
#include "contacts/SyncPageObserver.h"

#include <cstdio>

#include "host/Host.h"
#include "shell/StatusText.h"

void CSyncPageObserver::FirstRead()
{
    char text[256];
    std::snprintf(text, sizeof text, "这可能是第一次进行%s同步，需要比较长的时间。", m_kind.c_str());
    TheHost().MessageBox(text, BoxIcon::Information, BoxButtons::Ok);
}

void CSyncPageObserver::Fetching(int number, int total)
{
    SetStatusText("读取%s(第%i/%i条)...", m_kind.c_str(), number, total);
}

void CSyncPageObserver::Copying(int k, int n) { SetStatusText("正在同步 %i/%i...", k, n); }

void CSyncPageObserver::Deleting(int k, int n) { SetStatusText("正在删除%i/%i...", k, n); }

void CSyncPageObserver::Done() { SetStatusText(nullptr); }
