#include "desktop/MainFrame.h"

#include <algorithm>
#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QScreen>
#include <QGuiApplication>
#include <cstdlib>

#include "desktop/BackupCommands.h"
#include "desktop/CalyxaView.h"
#include "desktop/ComboBoxEx.h"
#include "desktop/FileBrowser.h"
#include "desktop/FileView.h"
#include "desktop/FrameSplitter.h"
#include "desktop/GbkText.h"
#include "desktop/NavbarView.h"
#include "desktop/PagePrinter.h"
#include "desktop/PlainText.h"
#include "filemanager/Transfers.h"
#include "desktop/Pictures.h"
#include "desktop/WindowPlacement.h"
#include "host/Host.h"
#include "host/Settings.h"
#include "shell/CalyxaDoc.h"
#include "shell/RememberedFolder.h"
#include "contacts/NoteDlg.h"
#include "shell/TrafficIndicator.h"
#include "link/PhoneSession.h"
#include "link/SerialDeviceKind.h"

namespace {
struct ButtonInfo {
    int command;
    const char* label;   // under the picture; empty: the picture alone
    const char* status;  // fly-by status text
    const char* tooltip;
};
const ButtonInfo kButtons[] = {
    {CMainFrame::kConnect, "", "连接手机", "连接手机"},
    {CMainFrame::kDisconnect, "", "断开与手机的连接", "断开连接"},
    {0, nullptr, nullptr, nullptr},
    {CMainFrame::kBack, "", "后退", "后退"},
    {CMainFrame::kForward, "", "前进", "前进"},
    {0, nullptr, nullptr, nullptr},
    {CMainFrame::kNewMessage, "新短消息", "写新短消息", "新短消息"},
    {CMainFrame::kAddNote, "便签", "添加便签", "添加便签"},
    {0, nullptr, nullptr, nullptr},
    {CMainFrame::kUpload, "文件上传", "上传文件到手机", "文件上传"},
    {CMainFrame::kBrowsePhone, "浏览器", "浏览、管理手机中的文件", "文件浏览"},
    {0, nullptr, nullptr, nullptr},
    {CMainFrame::kBackup, "备份", "把手机中的通讯录、短消息、日程和文件备份到电脑", "备份"},
    {CMainFrame::kRestore, "恢复", "从备份恢复通讯录、短消息和文件", "恢复"},
};

const char* kFrameStyle =
    "QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f6fa, stop:1 #dde3ee);"
    " border: none; border-bottom: 1px solid #b8c0cc; spacing: 2px; padding: 1px 3px; }"
    "QToolBar QToolButton { padding: 2px 4px; border: 1px solid transparent; border-radius: 2px; }"
    "QToolBar QToolButton:hover { border-color: #7a96c2; background: #e8f0fc; }"
    "QToolBar QToolButton:checked { border-color: #7a96c2; background: #cfdcf2; }"
    "QStatusBar { background: #ece9e1; border-top: 1px solid #b0aca0; }"
    "QStatusBar QLabel#pane { border: 1px solid #b0aca0; padding: 0 3px; }";

// The status bar's name of the connection a Device value selects: a port is named by what its
// Ports entry leads to (a USB cable is no Bluetooth link); every value but a port is infrared.
QString ConnectionKindName(int device)
{
    if (device < 3 || device > 10) return QStringLiteral("红外线");
    switch (SerialDeviceKindOf(Settings::PortPath(device))) {
    case SerialDeviceKind::Bluetooth: return QStringLiteral("蓝牙");
    case SerialDeviceKind::Usb: return QStringLiteral("USB");
    case SerialDeviceKind::Infrared: return QStringLiteral("红外线");
    case SerialDeviceKind::Serial: break;
    }
    return QStringLiteral("串口");
}
} // namespace

CMainFrame::CMainFrame(CCalyxaDoc* doc, CPhoneSession& session) : m_doc(doc), m_session(session)
{
    setWindowTitle(QStringLiteral("Calyxa for Sony Ericsson"));
    setStyleSheet(QString::fromUtf8(kFrameStyle));
    resize(780, 548);
    CreateToolbar();
    CreateAddressBar();
    CreateStatusBar();
    CreateClient();
    CreateAccelerators();
    // The smallest window still shows the whole toolbar, every entry of the navigation bar and room
    // for a page's wrapped command row.
    // Measured once the style sheet's paddings apply: before that every button is a little narrower.
    ensurePolished();
    m_toolbar->ensurePolished();
    for (QWidget* w : m_toolbar->findChildren<QWidget*>()) w->ensurePolished();
    m_toolbar->layout()->invalidate();
    setMinimumSize(std::max(600, m_toolbar->sizeHint().width() + 8), 480);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The size and position the window had when it was last closed.
    if (const auto placement = StoredWindowPlacement()) {
        setGeometry(placement->normal);
        m_startMaximised = placement->maximised;
    }
    SetTrafficIcon(kTrafficIconIdle);
    m_indicator = std::make_unique<CTrafficIndicator>(m_session.Link().Traffic());
    m_indicator->Start();

    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &CMainFrame::UpdateCommands);
    timer->start(200);
    // A connection made or dropped on a job's thread shows at once.
    m_session.SetStateListener([this] {
        QMetaObject::invokeMethod(this, &CMainFrame::UpdateCommands, Qt::QueuedConnection);
    });
    UpdateCommands();
}

CMainFrame::~CMainFrame()
{
    m_session.SetStateListener(nullptr);
    if (m_indicator) m_indicator->Stop();
}

void CMainFrame::CreateToolbar()
{
    m_toolbar = new QToolBar(QStringLiteral("工具栏"), this);
    m_toolbar->setMovable(false);
    m_toolbar->setIconSize(QSize(20, 20));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const ButtonInfo& b : kButtons) {
        if (!b.command) {
            m_toolbar->addSeparator();
            continue;
        }
        QAction* action = m_toolbar->addAction(PictureIcon(b.command, 20), QString::fromUtf8(b.label));
        action->setToolTip(QString::fromUtf8(b.tooltip));
        action->setStatusTip(QString::fromUtf8(b.status));
        action->setCheckable(b.command == kBrowsePhone);
        const int command = b.command;
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
        m_commands.insert(b.command, action);
    }
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    // The frame shows no menu bar: its file menu's print commands come with the toolbar's menu.
    m_printer = new CPagePrinter(this);
    m_toolbar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_toolbar, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu(this);
        QAction* print = menu.addAction(QStringLiteral("打印(&P)...\tCtrl+P"));
        QAction* setup = menu.addAction(QStringLiteral("打印设置(&R)..."));
        print->setEnabled(!m_fileBrowserShown);
        QAction* chosen = menu.exec(m_toolbar->mapToGlobal(pos));
        if (chosen == print) m_printer->Print(this, m_mainView);
        else if (chosen == setup) m_printer->PageSetup(this);
    });
}

void CMainFrame::CreateAddressBar()
{
    addToolBarBreak();
    auto* bar = new QToolBar(QStringLiteral("地址"), this);
    bar->setMovable(false);
    auto* label = new QLabel(QStringLiteral("地址(&D)"), bar);
    label->setContentsMargins(4, 0, 4, 0);
    m_address = new ComboBoxEx(bar);
    m_address->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_address->setMinimumWidth(100);
    label->setBuddy(m_address);
    bar->addWidget(label);
    bar->addWidget(m_address);
    addToolBar(Qt::TopToolBarArea, bar);
    m_typed.Load();
    FillAddressBar();
    connect(m_address, &ComboBoxEx::addressEntered, this, &CMainFrame::OpenAddress);
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(false);
    // The message pane shows status texts with phone and file names and web addresses.
    m_message = NewPlainLabel(bar, QStringLiteral("就绪"));
    m_phone = NewPlainLabel(bar, QStringLiteral("移动电话"));
    m_kind = NewPlainLabel(bar);
    m_traffic = NewPlainLabel(bar);
    m_phone->setObjectName(QStringLiteral("pane"));
    m_kind->setObjectName(QStringLiteral("pane"));
    m_traffic->setObjectName(QStringLiteral("pane"));
    m_phone->setFixedWidth(76);
    // wide enough for the longest kind, "红外线", in the font in use
    int kindWidth = 0;
    for (const QString& name : {QStringLiteral("红外线"), QStringLiteral("蓝牙"), QStringLiteral("USB"), QStringLiteral("串口")})
        kindWidth = std::max(kindWidth, m_kind->fontMetrics().horizontalAdvance(name));
    m_kind->setFixedWidth(kindWidth + 16);
    m_kind->setAlignment(Qt::AlignCenter);
    m_traffic->setFixedWidth(40);
    m_traffic->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_message, 1);
    bar->addPermanentWidget(m_phone);
    bar->addPermanentWidget(m_kind);
    bar->addPermanentWidget(m_traffic);
    // The fly-by texts of the toolbar go to the message pane as the status line's own texts do.
    connect(bar, &QStatusBar::messageChanged, this, [this](const QString& text) {
        if (!text.isEmpty()) m_message->setText(text);
        else m_message->setText(QStringLiteral("就绪"));
    });
}

void CMainFrame::CreateClient()
{
    m_outer = new CFrameSplitter(this);
    m_navbar = new CNavbarView(m_outer);
    m_navbar->setFixedWidth(154); // the bar never changes its width
    m_mainView = new CCalyxaView(m_outer);
    m_fileBrowser = new CFileBrowser(m_session, m_outer);
    m_outer->addWidget(m_navbar);
    m_outer->addWidget(m_mainView);
    m_outer->addWidget(m_fileBrowser);
    m_outer->setStretchFactor(0, 0);
    m_outer->setStretchFactor(1, 1);
    m_outer->setStretchFactor(2, 1);
    m_outer->setSizes({154, 600, 0});
    m_outer->LockSplitter();
    m_outer->HideColumn(2);
    setCentralWidget(m_outer);

    connect(m_mainView, &CHtmlView::statusTextChanged, this, [this](const QString& text) {
        // The addresses of our own links never reach the status line, and a running operation owns it.
        if (m_session.IsBusy()) return;
        const QString lower = text.toLower();
        if (lower.startsWith(QLatin1String("app:")) || lower.startsWith(QLatin1String("ie:")) ||
            lower.startsWith(QLatin1String("javascript:")) || text.contains(QLatin1String("res:")))
            return;
        SetMessageText(text);
    });
    // A web page in the main view shows its address, as a browser does: a page that sends the view
    // elsewhere cannot pass for the one the user asked for. Our own pages show none.
    connect(m_mainView, &QWebEngineView::urlChanged, this, [this](const QUrl& url) {
        m_address->setEditText(url.scheme() == QLatin1String("res") ? QString() : url.toDisplayString());
    });
    connect(m_navbar, &CHtmlView::linkFollowed, this, &CMainFrame::ShowHtmlView);
    // The main view first: both views share one renderer, and the first page waits on the main view.
    m_mainView->InitialUpdate();
    m_navbar->InitialUpdate();
}

void CMainFrame::CreateAccelerators()
{
    struct Accel {
        QKeySequence key;
        std::function<void()> run;
    };
    auto pageAction = [this](QWebEnginePage::WebAction a) { return [this, a] { m_mainView->triggerPageAction(a); }; };
    const Accel accels[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_A), [this] { SelectAllCommand(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_P), [this] { if (!m_fileBrowserShown) m_printer->Print(this, m_mainView); }},
        {QKeySequence(Qt::CTRL | Qt::Key_C), [this] { m_mainView->Copy(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] { m_mainView->Copy(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_V), pageAction(QWebEnginePage::Paste)},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), pageAction(QWebEnginePage::Paste)},
        {QKeySequence(Qt::CTRL | Qt::Key_X), pageAction(QWebEnginePage::Cut)},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), pageAction(QWebEnginePage::Cut)},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), pageAction(QWebEnginePage::Undo)},
        {QKeySequence(Qt::Key_F6), [this] { focusNextChild(); }},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), [this] { focusPreviousChild(); }},
        // The caption draws no close button; the keyboard's usual close works as on any window.
        {QKeySequence(Qt::ALT | Qt::Key_F4), [this] { close(); }},
    };
    for (const Accel& a : accels) {
        auto* action = new QAction(this);
        action->setShortcut(a.key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, a.run);
        addAction(action);
    }
}

void CMainFrame::ShowAsStored()
{
    if (m_startMaximised) showMaximized();
    else show();
}

void CMainFrame::SetMessageText(const QString& text) { m_message->setText(text.isEmpty() ? QStringLiteral("就绪") : text); }

void CMainFrame::SetTrafficIcon(int iconId)
{
    m_trafficIcon = iconId;
    m_traffic->setPixmap(DrawPicture(iconId, 16));
}

void CMainFrame::UpdateCommands()
{
    // Safe from this thread while a job connects or disconnects: both are atomic.
    const bool connected = m_session.IsConnected();
    const bool connecting = m_session.IsConnecting();
    // The pane stays empty until a connection has been attempted.
    if (connecting || connected) m_connectAttempted = true;
    m_kind->setText(m_connectAttempted ? ConnectionKindName(m_session.ConnectedDevice()) : QString());
    const bool idle = !m_session.IsBusy();
    auto enable = [this](int command, bool on) { m_commands[command]->setEnabled(on); };
    enable(kConnect, idle && !connected && !connecting);
    enable(kDisconnect, idle && connected && !connecting);
    enable(kBack, !m_fileBrowserShown && m_mainView->CanGoBack());
    enable(kForward, !m_fileBrowserShown && m_mainView->CanGoForward());
    enable(kNewMessage, idle);
    enable(kAddNote, idle);
    enable(kUpload, idle);
    enable(kBrowsePhone, true);
    enable(kBackup, idle);
    enable(kRestore, idle);
    m_commands[kBrowsePhone]->setChecked(m_fileBrowserShown);
}

void CMainFrame::RunCommand(int command)
{
    UpdateCommands();
    if (QAction* a = m_commands.value(command); a && !a->isEnabled()) return;
    if (m_session.IsBusy() && command != kBrowsePhone) return;
    switch (command) {
    case kConnect:
        m_commands[kConnect]->setEnabled(false);
        m_connectAttempted = true;
        ShowHtmlView();
        m_mainView->DispatchCommand(QStringLiteral("app://info/connect"));
        break;
    case kDisconnect:
        m_session.Disconnect();
        break;
    case kBack:
        m_mainView->back();
        break;
    case kForward:
        m_mainView->forward();
        break;
    case kNewMessage: {
        // The message page composes and sends; it answers 1 when its archive, which it shows, took the
        // sent message. The help page is refreshed after a message as well.
        int refresh = 0;
        {
            CBusyState::Scope busy(m_session.Busy());
            refresh = m_doc->Module(kModuleSms)->HandleLink("menu=0", FormData());
        }
        if (refresh && (m_doc->CurrentIndex() == kModuleHelp || m_doc->CurrentIndex() == kModuleSms))
            TheHost().RefreshViews();
        break;
    }
    case kAddNote: {
        CBusyState::Scope busy(m_session.Busy());
        AddNoteCommand(m_session);
        break;
    }
    case kUpload:
        UploadCommand();
        break;
    case kBrowsePhone:
        if (!m_session.IsBusy()) ToggleFileBrowser();
        break;
    case kBackup:
        RunBackupCommand(this, m_session);
        break;
    case kRestore:
        RunRestoreCommand(this, m_doc, m_session);
        break;
    default:
        break;
    }
    UpdateCommands();
}

void CMainFrame::UploadCommand()
{
    const std::vector<std::string> paths = TheHost().OpenFileDialog(
        ToGbk(QStringLiteral("上传文件...")), {{ToGbk(QStringLiteral("所有文件(*.*)")), "*"}}, true,
        Settings::RememberedFolder(Settings::Folder::Upload));
    if (paths.empty()) return;
    RememberFolderOf(Settings::Folder::Upload, paths.front());
    CBusyState::Scope busy(m_session.Busy());
    UploadFiles(m_session, std::nullopt, paths, HostQuestions()); // into the folder the phone's browsing service starts in
}

void CMainFrame::SelectAllCommand()
{
    if (m_fileBrowserShown) m_fileBrowser->Files()->SelectAllItems();
    else m_mainView->triggerPageAction(QWebEnginePage::SelectAll);
}

void CMainFrame::ToggleFileBrowser()
{
    m_fileBrowserShown = !m_fileBrowserShown;
    m_outer->ShowColumn();
    m_outer->HideColumn(m_fileBrowserShown ? 1 : 2);
    m_commands[kBrowsePhone]->setChecked(m_fileBrowserShown);
}

void CMainFrame::ShowHtmlView()
{
    if (m_fileBrowserShown) ToggleFileBrowser();
}

void CMainFrame::FillAddressBar()
{
    m_address->clear();
    const QIcon icon = PictureIcon(32547, 16);
    int index = 0;
    for (const std::string& entry : m_typed.Entries())
        if (!entry.empty()) m_address->InsertItem(index++, FromGbk(entry), icon);
    m_address->setCurrentIndex(-1);
}

void CMainFrame::OpenAddress()
{
    if (m_session.IsBusy() || m_fileBrowserShown) return;
    const std::string address = CTypedUrlList::Normalise(ToGbk(m_address->currentText()));
    if (address.empty()) return;
    m_typed.Add(address);
    m_typed.Save();
    FillAddressBar();
    m_address->setEditText(FromGbk(address));
    TheHost().NavigateMain(address);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // A user action or a job of either kind (a page's task, a progress dialog's) may be running.
    if (m_session.IsWorking()) {
        const int answer = TheHost().MessageBox(
            ToGbk(QStringLiteral("程序正在工作，如果现在退出，可能会丢失数据，请确认是否强制退出?")), BoxIcon::Question,
            BoxButtons::YesNo);
        if (answer != IDYES) {
            event->ignore();
            return;
        }
        if (m_session.Worker().IsRunning()) {
            m_session.Worker().Abandon();
            m_forcedClose = true;
        }
        StoreWindowPlacement(*this);
        // A forced quit ends the program now, even from inside a dialog's loop.
        emit forcedQuit();
    }
    StoreWindowPlacement(*this);
    // An abandoned job may still hold the link in the middle of an exchange: do not wait on it.
    if (!m_session.Worker().IsRunning()) m_session.Disconnect();
    if (m_indicator) m_indicator->Stop();
    event->accept();
}
