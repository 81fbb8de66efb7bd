#pragma once
// One application for all desktop tests (the web engine starts once per process), with modules of
// the tests' own beside the real help page; waiting, page scripts and screenshots come from support/.
#include <QString>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "DesktopWait.h"
#include "PageScript.h"
#include "Screenshot.h"
#include "desktop/CalyxaApp.h"
#include "host/Host.h"
#include "link/PhoneSession.h"
#include "shell/PageModule.h"

class CHtmlView;
class CMainFrame;

// A page module that records the links it receives and answers a title and one command.
class CRecordingPage : public CPageModule {
public:
    CRecordingPage(CWorkSession& session, std::string key, std::string title)
        : CPageModule(session), m_key(std::move(key)), m_title(std::move(title))
    {
    }
    int HandleLink(const std::string& params, const FormData& form) override;
    void GetValue(int group, int item, Variant& result) override;
    const char* GetKey() const override { return m_key.c_str(); }
    int OnViewResize() override
    {
        ++resizes;
        return resizeAnswer;
    }
    int resizes = 0;
    int resizeAnswer = 0;

    struct Link {
        std::string params;
        FormData form;
    };
    std::vector<Link> links;
    std::function<int(const std::string&)> onLink; // runs inside HandleLink when set
    void PlayMidi(const std::string& url) override { tunes.push_back(url); }
    std::vector<std::string> tunes; // the tune menus asked for

private:
    std::string m_key, m_title;
};

// A list page of rows x columns of text, with check boxes, sortable, for the list rendering.
class CTableListPage : public CPageModule {
public:
    CTableListPage(CWorkSession& session, std::string key, int rows, int columns)
        : CPageModule(session), m_rows(rows), m_key(std::move(key)), m_columns(columns)
    {
    }
    void GetValue(int group, int item, Variant& result) override;
    int HandleLink(const std::string& params, const FormData& form) override;
    const char* GetKey() const override { return m_key.c_str(); }
    int m_rows;
    std::vector<FormData> forms;

private:
    std::string m_key;
    int m_columns;
};

struct Recorded {
    std::vector<std::string> boxes;
    std::vector<std::string> browser;
    std::vector<int> boxAnswers; // next answers, IDOK/IDYES when empty
};

class DesktopTest : public ::testing::Test {
public:
    static CCalyxaApp& App();
    static CPhoneSession& Session();
    static CMainFrame& Frame();
    static Recorded& Record();
    static CRecordingPage& Page(int index); // the recording modules (all but help and card)
    static CTableListPage& ListPage();

    // The content frame's title (the page title the content page writes).
    static QString ViewTitle();
    // Clicks a navigation bar entry by its key as the user's click would (through the page's link handling).
    static void ClickNavEntry(const QString& key);
    // Clicks the anchor of the content frame whose text is the given text; false when none came.
    static bool ClickViewLink(const QString& text);
    // Clicks a navigation bar entry and waits for the content page it loads (a new document).
    static bool OpenPage(const QString& key, const QString& title);
    // Waits until the content page of the current module is shown.
    static bool WaitForViewTitle(const QString& title);
    // Loads the frameset into the main view and waits until its content page is up.
    static void ShowFrameset();
};
