/*
 * Starts the demo application for a desktop test in three steps: InitInstance with the demo
 * option, then the message box recorder, then a wait until the content page shows text. StartDemo
 * returns false if either the start or the wait fails.
 */
#include "AppStart.h"

#include "DesktopWait.h"
#include "PageScript.h"
#include "desktop/CalyxaApp.h"
#include "desktop/CalyxaView.h"
#include "desktop/GbkText.h"
#include "desktop/MainFrame.h"
#include "desktop/QtHost.h"

void RecordBoxes(CCalyxaApp& app, std::vector<QString>& boxes)
{
    // The hook holds a reference to boxes, so the vector must outlive every message box the
    // application can still raise.
    app.Host().boxHook = [&boxes](const std::string& text, BoxIcon, BoxButtons buttons) {
        boxes.push_back(FromGbk(text));
        // A YesNo box is answered IDYES and every other button set IDOK, so the program carries on
        // as a consenting user would.
        return buttons == BoxButtons::YesNo ? int(IDYES) : int(IDOK);
    };
}

bool WaitForFirstPage(CMainFrame& frame, int timeoutMs)
{
    return WaitUntil([&] { return !ContentFrameText(frame.MainView()).isEmpty(); }, timeoutMs);
}

bool StartDemo(CCalyxaApp& app, std::vector<QString>& boxes)
{
    CCalyxaApp::Options options;
    options.demo = true;
    if (!app.InitInstance(options)) return false;
    RecordBoxes(app, boxes);
    return WaitForFirstPage(app.Frame());
}
