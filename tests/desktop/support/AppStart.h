#pragma once
// Starting the application in a desktop test: message boxes recorded instead of shown, and the
// wait for the first page.
#include <QString>
#include <vector>

class CCalyxaApp;
class CMainFrame;

// Message boxes are recorded and answered as the user would go on: yes to a question, else OK.
void RecordBoxes(CCalyxaApp& app, std::vector<QString>& boxes);
// Waits until the main view's content page is up with some text.
bool WaitForFirstPage(CMainFrame& frame, int timeoutMs = 30000);
// "calyxa --demo": the virtual phone in its own process on a pseudo-terminal; boxes recorded, the
// first page waited for. False when either fails.
bool StartDemo(CCalyxaApp& app, std::vector<QString>& boxes);
