#pragma once
// A desktop test against the virtual phone in this process: the application with a profile and
// documents of its own in a temporary folder, connected as a T610 over a link to the phone; message
// boxes recorded; helpers over the content page (w its window, d its document).
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "desktop/CalyxaApp.h"
#include "sim/VirtualPhone.h"

class QWebEngineView;

// Public, so that a table of cases can drive a test through its helpers.
class PhoneDesktopTest : public testing::Test {
public:
    explicit PhoneDesktopTest(sim::Seed seed = sim::Seed::Default) : m_seed(seed) {}
    void SetUp() override;
    void TearDown() override;

    QWebEngineView* View();
    QVariant InView(const QString& expression);
    QString Title();
    // The status line of a list page, its count of rows (-1 when it has no list).
    QString Status();
    int Rows();
    // No page task running.
    bool Idle();
    // A script expression for the content page's anchor of that text.
    static QString ByText(const QString& text);

    // Opens a page from the navigation bar and waits for its new document with that title.
    void OpenPage(const QString& key, const QString& title);
    // Clicks the anchor the expression finds and waits until the page was rendered anew.
    void ClickAndReload(const QString& findAnchor);
    // Clicks the anchor the expression finds, for a command that changes the page in place.
    void ClickInPlace(const QString& findAnchor);
    // Searches the list page for the text, as its search box does, and waits for the list.
    void Search(const QString& text);

    std::unique_ptr<QTemporaryDir> root;
    std::unique_ptr<sim::VirtualPhone> phone;
    std::unique_ptr<CCalyxaApp> app;
    QString documents; // the application's documents folder
    std::vector<QString> boxes;

private:
    sim::Seed m_seed;
};
