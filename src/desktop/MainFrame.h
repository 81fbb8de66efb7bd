#pragma once
// The main window: toolbar and address bar, the navigation bar, the main view and the phone file
// browser side by side, the status bar with the connection kind and the traffic icon.
#include <QLabel>
#include <QMap>
#include <memory>

#include "desktop/SkinFrame.h"
#include "desktop/TypedUrlList.h"

class QAction;
class QToolBar;
class CCalyxaDoc;
class CPhoneSession;
class CCalyxaView;
class CNavbarView;
class CFrameSplitter;
class ComboBoxEx;
class CTrafficIndicator;
class CFileBrowser;
class CPagePrinter;

class CMainFrame : public CSkinFrame {
    Q_OBJECT
public:
    // Toolbar commands.
    enum Command { kConnect = 500, kDisconnect = 503, kBack = 506, kForward = 509, kNewMessage = 512,
                   kAddNote = 515, kUpload = 518, kBrowsePhone = 521, kBackup = 524, kRestore = 527 };

    CMainFrame(CCalyxaDoc* doc, CPhoneSession& session);
    ~CMainFrame() override;

    CCalyxaView* MainView() const { return m_mainView; }
    CNavbarView* NavbarView() const { return m_navbar; }
    CFrameSplitter* Splitter() const { return m_outer; }
    ComboBoxEx* AddressBar() const { return m_address; }
    QAction* CommandAction(int command) const { return m_commands.value(command); }
    const CTypedUrlList& TypedUrls() const { return m_typed; }
    bool FileBrowserShown() const { return m_fileBrowserShown; }
    CFileBrowser* FileBrowser() const { return m_fileBrowser; }
    CPagePrinter* Printer() const { return m_printer; }
    QString MessageText() const { return m_message->text(); }
    int TrafficIcon() const { return m_trafficIcon; }
    QString ConnectionKindText() const { return m_kind->text(); }
    // True when the user closed the window while a task ran and chose to quit anyway.
    bool ForcedClose() const { return m_forcedClose; }

    // Shows the window as it was last closed (maximised or not).
    void ShowAsStored();
    void SetMessageText(const QString& text);
    void SetTrafficIcon(int iconId);
    void RunCommand(int command);
    // The address bar's Enter: the text typed or chosen.
    void OpenAddress();
    void ToggleFileBrowser();
    // Enables the commands by their rules (called a few times a second).
    void UpdateCommands();

signals:
    // The user chose to quit while the program was working: the application ends the process.
    void forcedQuit();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateToolbar();
    void CreateAddressBar();
    void CreateStatusBar();
    void CreateClient();
    void CreateAccelerators();
    void FillAddressBar();
    void ShowHtmlView(); // a shown file browser gives way to the main view
    void UploadCommand();
    void SelectAllCommand();

    CCalyxaDoc* m_doc;
    CPhoneSession& m_session;
    CCalyxaView* m_mainView = nullptr;
    CNavbarView* m_navbar = nullptr;
    CFrameSplitter* m_outer = nullptr;
    CFileBrowser* m_fileBrowser = nullptr;
    CPagePrinter* m_printer = nullptr;
    QToolBar* m_toolbar = nullptr;
    ComboBoxEx* m_address = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_phone = nullptr;
    QLabel* m_kind = nullptr;
    QLabel* m_traffic = nullptr;
    int m_trafficIcon = 0;
    QMap<int, QAction*> m_commands;
    CTypedUrlList m_typed;
    bool m_fileBrowserShown = false;
    bool m_forcedClose = false;
    bool m_startMaximised = false;
    bool m_connectAttempted = false;
    std::unique_ptr<CTrafficIndicator> m_indicator;
};
