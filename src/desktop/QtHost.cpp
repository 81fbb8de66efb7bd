/*
 * Implements the Host interface on Qt. Calls that touch widgets, pages or the network are carried
 * to the user-interface thread through RunOnUiThread or its result-returning wrapper OnUi, and
 * both block the calling thread until the work is done. Status text, link reports and the traffic
 * icon are queued instead, so a task thread never waits on the interface. Dialog kinds map to
 * drawers in a process-wide registry that the constructor fills, and RunDialog looks up the
 * model's kind there. Profile values go through one QSettings object that a mutex guards and that
 * is synced after each write. When set, test hooks answer boxes, choosers and browser opens in
 * place of real windows.
 */
#include "desktop/QtHost.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <chrono>
#include <ctime>
#include <thread>

#include "desktop/CalyxaView.h"
#include "desktop/ChineseTranslations.h"
#include "contacts/ContactDlg.h"
#include "contacts/NoteDlg.h"
#include "contacts/RecipientsDlg.h"
#include "desktop/ContactDialogQt.h"
#include "desktop/NoteDialogQt.h"
#include "desktop/ComposerDialogQt.h"
#include "messaging/ComposerDlg.h"
#include "desktop/RecipientsDialogQt.h"
#include "desktop/FileDialogEx.h"
#include "desktop/GbkText.h"
#include "desktop/JobProgressWindow.h"
#include "desktop/MainFrame.h"
#include "desktop/NavbarView.h"
#include "desktop/PageBridge.h"
#include "host/SystemClock.h"
#include "desktop/PageDialog.h"
#include "desktop/PlainText.h"
#include "desktop/ProgressWindowQt.h"
#include "shell/LinkReportText.h"

namespace {
// A function-local static, so the registry exists on first use whatever order static objects are
// built in; it is keyed by the model kind string.
std::map<std::string, DialogDrawer>& Drawers()
{
    static std::map<std::string, DialogDrawer> drawers;
    return drawers;
}

// Compares with the application object's thread, so QCoreApplication must exist. Every blocking
// hop below relies on this test to avoid queuing a blocking call onto its own thread, which would
// deadlock.
bool OnUiThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

// Builds the QSettings key as group/entry: section "View" and entry "Width" give "View/Width".
// Both parts are converted with FromGbk first.
QString Key(const std::string& section, const std::string& entry)
{
    return FromGbk(section) + QLatin1Char('/') + FromGbk(entry);
}

// Waits in a nested loop until the reply has finished; false on failure or after a minute.
bool WaitForReply(QNetworkReply* reply)
{
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(60000);
    // The reply may have finished before the signal was connected; exec is skipped then, because
    // the finished signal would not come again.
    if (!reply->isFinished()) loop.exec();
    // Still unfinished here means the 60-second timer fired; aborting sets an error, so the result
    // below is false.
    if (!reply->isFinished()) reply->abort();
    return reply->error() == QNetworkReply::NoError;
}
} // namespace

// Assigning by kind replaces any drawer already registered for that kind.
void RegisterDialogDrawer(const std::string& kind, DialogDrawer drawer) { Drawers()[kind] = std::move(drawer); }

void RunOnUiThread(const std::function<void()>& f)
{
    // On the user-interface thread f runs inline. From any other thread it is posted to the
    // application object and this thread blocks until f returns, so f may capture locals by
    // reference.
    if (OnUiThread()) f();
    else QMetaObject::invokeMethod(QCoreApplication::instance(), f, Qt::BlockingQueuedConnection);
}

// Wraps RunOnUiThread for calls with a result. The value is written into a local through the
// reference capture, which holds because the call blocks until f has run. T must be
// default-constructible.
template <class T>
static T OnUi(const std::function<T()>& f)
{
    T result{};
    RunOnUiThread([&] { result = f(); });
    return result;
}

// m_documents keeps the configured folder as given; DocumentsFolder falls back to the system's
// folder when it is empty.
QtHost::QtHost(const Options& options) : m_documents(options.documentsFolder)
{
    // An empty profile file selects the platform's native settings store under fixed organisation
    // and application names; otherwise an INI file at that path is used.
    if (options.profileFile.isEmpty()) m_settings = std::make_unique<QSettings>(QStringLiteral("Orvelle"), QStringLiteral("Calyxa"));
    else m_settings = std::make_unique<QSettings>(options.profileFile, QSettings::IniFormat);
    // The drawn halves of the application's own dialogs, by kind.
    RegisterDialogClass<CContactDialogQt, CContactDlg>("contact");
    RegisterDialogClass<CRecipientsDialogQt, CRecipientsDlg>("recipients");
    RegisterDialogClass<CNoteDialogQt, CNoteDlg>("note");
    RegisterDialogClass<CComposerDialogQt, CComposerDlg>("composer");
}

// Flushes changes made directly through Settings(), which, unlike the write methods here, are not
// synced at once.
QtHost::~QtHost() { m_settings->sync(); }

// m_frame is a QPointer, so once the frame is destroyed it reads as null, which the queued lambdas
// below check.
void QtHost::SetFrame(CMainFrame* frame) { m_frame = frame; }

int QtHost::MessageBox(const std::string& text, BoxIcon icon, BoxButtons buttons)
{
    // A set boxHook answers on the calling thread and no window is shown.
    if (boxHook) return boxHook(text, icon, buttons);
    return OnUi<int>([&] {
        QMessageBox box(m_frame);
        box.setWindowTitle(QStringLiteral("Calyxa for Sony Ericsson"));
        MakePlain(box); // the text may hold any name or message
        box.setText(FromGbk(text));
        switch (icon) {
        case BoxIcon::None: box.setIcon(QMessageBox::NoIcon); break;
        case BoxIcon::Information: box.setIcon(QMessageBox::Information); break;
        case BoxIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case BoxIcon::Question: box.setIcon(QMessageBox::Question); break;
        case BoxIcon::Error: box.setIcon(QMessageBox::Critical); break;
        }
        switch (buttons) {
        case BoxButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case BoxButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case BoxButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case BoxButtons::AbortRetryIgnore:
            box.setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
            break;
        }
        SetChineseButtonTexts(box);
        // The job notice learns of the box before exec blocks. It is told whether the window is
        // active and whether the icon marks a warning or an error.
        m_jobs.OnBox(TickCount(), WindowActive(), text, icon == BoxIcon::Warning || icon == BoxIcon::Error);
        switch (box.exec()) {
        case QMessageBox::Ok: return int(IDOK);
        case QMessageBox::Yes: return int(IDYES);
        case QMessageBox::No: return int(IDNO);
        case QMessageBox::Abort: return int(IDABORT);
        case QMessageBox::Retry: return int(IDRETRY);
        case QMessageBox::Ignore: return int(IDIGNORE);
        // Closing the box with Escape or the title bar returns no listed button: a YesNo box reads
        // that as No, every other kind as Cancel.
        default: return buttons == BoxButtons::YesNo ? int(IDNO) : int(IDCANCEL);
        }
    });
}

void QtHost::Beep()
{
    // Goes through the blocking hop like the other calls, so the beep has been issued before Beep
    // returns.
    RunOnUiThread([] { QApplication::beep(); });
}

void QtHost::SetStatusText(const std::string& text)
{
    // Queued from other threads: a task's progress text must not wait for the user interface.
    const QString qtext = FromGbk(text);
    QPointer<CMainFrame> frame = m_frame;
    // Copies of both the converted and the original text go into the lambda, since a queued call
    // may run after the caller's strings are gone; a vanished frame only skips the display.
    auto show = [this, frame, qtext, text] {
        m_jobs.OnStatus(text);
        if (frame) frame->SetMessageText(qtext);
    };
    if (OnUiThread()) show();
    else QMetaObject::invokeMethod(QCoreApplication::instance(), show, Qt::QueuedConnection);
}

void QtHost::ReportLink(LinkReport report, unsigned long error)
{
    // The frame's connect and disconnect commands and its connection pane follow at once, without
    // waiting for its next tick; queued, as the report comes from a page task.
    QPointer<CMainFrame> frame = m_frame;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [frame] { if (frame) frame->UpdateCommands(); }, Qt::QueuedConnection);
    // SayLinkReport runs on the calling thread, before the queued command update takes place.
    SayLinkReport(report, error);
}

void QtHost::SetTrafficIcon(int iconId)
{
    QPointer<CMainFrame> frame = m_frame;
    // Runs at once on the user-interface thread (DirectConnection) and is queued from elsewhere,
    // so the caller never blocks.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [frame, iconId] {
            if (frame) frame->SetTrafficIcon(iconId);
        },
        OnUiThread() ? Qt::DirectConnection : Qt::QueuedConnection);
}

bool QtHost::CallPageScript(PageView view, const std::string& function, const std::vector<ScriptArg>& args,
                            Variant* result)
{
    if (result) result->Clear(); // the script runs after the call returns; no caller reads a result
    return OnUi<bool>([&] {
        // The bridge may take the call itself (CollectScriptCall returns true), which counts as
        // success. Otherwise the call goes to the view registered for this PageView, and a missing
        // view gives false.
        if (CPageBridge::Instance().CollectScriptCall(view, function, args)) return true;
        CHtmlView* target = CPageBridge::Instance().View(view);
        return target ? target->CallScript(function, args) : false;
    });
}

void QtHost::NavigateMain(const std::string& url)
{
    RunOnUiThread([&] {
        if (CHtmlView* view = CPageBridge::Instance().View(PageView::Main)) {
            const QString u = FromGbk(url);
            // BeforeNavigate sees the address first, and the page is loaded only when it returns
            // false; fromUserInput also accepts text without a scheme, such as a bare host name or
            // a local path.
            if (!view->BeforeNavigate(u, QByteArray())) view->load(QUrl::fromUserInput(u));
        }
    });
}

std::string QtHost::MainViewUrl()
{
    return OnUi<std::string>([] {
        CHtmlView* view = CPageBridge::Instance().View(PageView::Main);
        // Empty when no main view is registered.
        return view ? ToGbk(view->url().toString()) : std::string();
    });
}

void QtHost::MainViewClientSize(int& width, int& height)
{
    RunOnUiThread([&] {
        CHtmlView* view = CPageBridge::Instance().View(PageView::Main);
        // Without a main view both sizes are 0.
        width = view ? view->width() : 0;
        height = view ? view->height() : 0;
    });
}

void QtHost::RefreshViews()
{
    RunOnUiThread([] {
        // Only a main view of class CCalyxaView is updated; qobject_cast gives null for any other
        // class.
        if (auto* view = qobject_cast<CCalyxaView*>(CPageBridge::Instance().View(PageView::Main))) view->Update();
    });
}

void QtHost::ShowPageDialog(int resource, const Variant& argument, Variant* result)
{
    // The result is filled on the user-interface thread before this returns, because the call
    // blocks.
    RunOnUiThread([&] { CPageDialog::Show(m_frame, resource, argument, result); });
}

int QtHost::PopupMenu(const std::vector<std::string>& items)
{
    return OnUi<int>([&] {
        QMenu menu(m_frame);
        std::vector<QAction*> actions;
        // Empty strings become separators but still take a slot in actions, so positions stay
        // aligned with items.
        for (const std::string& item : items) actions.push_back(item.empty() ? menu.addSeparator() : menu.addAction(FromGbk(item)));
        QAction* chosen = menu.exec(QCursor::pos());
        for (size_t i = 0; i < actions.size(); ++i)
            if (chosen && actions[i] == chosen) return static_cast<int>(i + 1);
        return 0;
    });
}

void QtHost::PumpUntil(const std::function<bool()>& done)
{
    // Off the user-interface thread there are no events to serve, so the caller polls done every 2
    // ms.
    if (!OnUiThread()) {
        while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return;
    }
    // The job notice is told of the start in the constructor and of the end in the destructor, so
    // End runs on every way out of PumpUntil.
    struct Job {
        QtHost& host;
        explicit Job(QtHost& h) : host(h) { host.m_jobs.Begin(host.TickCount()); }
        ~Job() { host.m_jobs.End(host.TickCount(), WindowActive()); }
    } job(*this);
    // A nested loop keeps painting, the status line and the close prompt alive while the task runs.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    // A 1 ms timer re-checks done, since done has no signal of its own that could quit the loop.
    poll.start(1);
    while (!done()) {
        loop.exec();
        // The application is quitting: the loop no longer waits, so wait here until the task is done.
        if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::vector<std::string> QtHost::OpenFileDialog(const std::string& title, const std::vector<FileFilter>& filters,
                                                bool multiple, const std::string& folder)
{
    // Recorded before the hook check, so tests can read where the dialog would have opened.
    dialogFolder = folder;
    if (openFileHook) return openFileHook(title, multiple);
    return OnUi<std::vector<std::string>>([&] {
        CFileDialogEx dialog(true, FromGbk(title), filters, multiple, QString(), QString(), m_frame);
        // An empty folder leaves the starting directory to the dialog.
        if (!folder.empty()) dialog.Dialog().setDirectory(FromGbk(folder));
        std::vector<std::string> paths;
        // Paths are collected only when DoModal returns 1; any other result gives an empty vector.
        if (dialog.DoModal() == 1)
            for (const QString& p : dialog.Paths()) paths.push_back(ToGbk(p));
        return paths;
    });
}

std::string QtHost::SaveFileDialog(const std::string& title, const std::vector<FileFilter>& filters,
                                   const std::string& defaultName, const std::string& defaultExt)
{
    return OnUi<std::string>([&] {
        CFileDialogEx dialog(false, FromGbk(title), filters, false, FromGbk(defaultName), FromGbk(defaultExt), m_frame);
        // An empty string stands for a cancelled dialog or no chosen path.
        return dialog.DoModal() == 1 && !dialog.Paths().isEmpty() ? ToGbk(dialog.Paths().front()) : std::string();
    });
}

bool QtHost::ChooseFolder(const std::string& title, std::string& folder)
{
    dialogFolder = folder;
    if (folderHook) {
        folder = folderHook(title);
        // The hook's empty answer counts as cancelled and also clears folder.
        return !folder.empty();
    }
    return OnUi<bool>([&] {
        QFileDialog dialog(m_frame, FromGbk(title), FromGbk(folder));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        SetChineseButtonTexts(dialog);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("确定"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
        const QString chosen = dialog.selectedFiles().front();
        if (chosen.isEmpty()) return false;
        // On success folder is replaced by the cleaned path, so "/a/b/" becomes "/a/b"; on cancel
        // it keeps the value passed in.
        folder = ToGbk(QDir::cleanPath(chosen));
        return true;
    });
}

std::unique_ptr<ProgressWindow> QtHost::CreateProgressWindow(bool simple)
{
    std::unique_ptr<ProgressWindow> window;
    // The Qt window is built on the user-interface thread and then wrapped in a CJobProgressWindow
    // that shares m_jobs and reads time through TickCount.
    RunOnUiThread([&] { window = std::make_unique<CProgressWindowQt>(simple, m_frame); });
    return std::make_unique<CJobProgressWindow>(std::move(window), m_jobs, [this] { return TickCount(); });
}

bool QtHost::RunDialog(DialogModel& model)
{
    return OnUi<bool>([&] {
        auto it = Drawers().find(model.Kind());
        // An unregistered kind gives false, the same as a cancelled dialog.
        return it != Drawers().end() && it->second(model);
    });
}

int QtHost::GetProfileInt(const std::string& section, const std::string& entry, int def)
{
    // The mutex serialises every profile access, because these calls may come from any thread
    // while QSettings is one shared object.
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    bool ok = false;
    // A missing entry or a non-integer value gives def: a stored "abc" reads as def, while "42"
    // reads as 42.
    const int value = m_settings->value(Key(section, entry)).toInt(&ok);
    return ok ? value : def;
}

void QtHost::WriteProfileInt(const std::string& section, const std::string& entry, int value)
{
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    m_settings->setValue(Key(section, entry), value);
    // Synced after every write so the value reaches storage at once.
    m_settings->sync();
}

std::string QtHost::GetProfileString(const std::string& section, const std::string& entry, const std::string& def)
{
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    const QVariant value = m_settings->value(Key(section, entry));
    // Only a missing entry falls back to def; a stored empty string is returned as empty.
    return value.isValid() ? ToGbk(value.toString()) : def;
}

void QtHost::WriteProfileString(const std::string& section, const std::string& entry, const std::string& value)
{
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    m_settings->setValue(Key(section, entry), FromGbk(value));
    m_settings->sync();
}

std::optional<std::string> QtHost::DocumentsFolder()
{
    // m_documents wins, and otherwise the system documents folder is used. The folder is created
    // if missing, and the result is nullopt when neither is known or creation fails.
    QString folder = m_documents;
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) return std::nullopt;
    return ToGbk(QDir::cleanPath(folder));
}

std::string QtHost::TempFolder() { return ToGbk(QDir::cleanPath(QDir::tempPath())); }

std::string QtHost::ExecutablePath() { return ToGbk(QCoreApplication::applicationFilePath()); }

bool QtHost::DownloadToFile(const std::string& url, const std::string& path)
{
    return OnUi<bool>([&] {
        // The manager and reply live only for this call; the reply, declared later, is destroyed
        // before the manager.
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(FromGbk(url)));
        // Redirects are followed except those that go from HTTPS to HTTP.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        std::unique_ptr<QNetworkReply> reply(manager.get(request));
        if (!WaitForReply(reply.get())) return false;
        QFile file(FromGbk(path));
        // A failed download returns before the file is opened, leaving it untouched. The whole
        // body is held in memory and written at once, and a failed open or write gives false.
        return file.open(QIODevice::WriteOnly) && file.write(reply->readAll()) >= 0;
    });
}

std::string QtHost::DownloadToCache(const std::string& url)
{
    const QString qurl = FromGbk(url);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // Falls back to a folder under the temporary directory when no cache location is known.
    if (folder.isEmpty()) folder = QDir::tempPath() + QStringLiteral("/calyxa-cache");
    QDir().mkpath(folder);
    // The cache name keeps the address's extension so that the file can be recognised by it.
    const QString suffix = QFileInfo(QUrl(qurl).path()).suffix();
    // The name is the hex SHA-1 of the address's UTF-8 bytes, so the same address always maps to
    // the same file and a new download overwrites it. The suffix comes from the URL path only, so
    // "/songs/a.mid?v=2" gives ".mid".
    const QString name = QString::fromLatin1(QCryptographicHash::hash(qurl.toUtf8(), QCryptographicHash::Sha1).toHex()) +
                         (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    const std::string path = ToGbk(folder + QLatin1Char('/') + name);
    // Empty string on any download failure.
    return DownloadToFile(url, path) ? path : std::string();
}

void QtHost::OpenInBrowser(const std::string& url)
{
    if (browserHook) {
        browserHook(url);
        return;
    }
    RunOnUiThread([&] { QDesktopServices::openUrl(QUrl(FromGbk(url))); });
}

bool QtHost::IsInternetConnected()
{
    // Counts as connected when any interface is up, running, not loopback and has an address; no
    // outside host is contacted.
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if ((flags & QNetworkInterface::IsUp) && (flags & QNetworkInterface::IsRunning) &&
            !(flags & QNetworkInterface::IsLoopBack) && !i.addressEntries().isEmpty())
            return true;
    }
    return false;
}

bool QtHost::IsLeftCtrlDown()
{
    // Qt does not tell the left Ctrl key from the right one; either counts.
    return OnUi<bool>([] { return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0; });
}

bool QtHost::LoadHtmlText(const std::string& path, std::string& text)
{
    return OnUi<bool>([&] {
        // An off-screen page without scripts or pictures; its plain text is the document's text.
        QWebEnginePage page;
        page.settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        page.settings()->setAttribute(QWebEngineSettings::AutoLoadImages, false);
        page.settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        QEventLoop loop;
        bool loaded = false, done = false;
        QObject::connect(&page, &QWebEnginePage::loadFinished, &loop, [&](bool ok) {
            loaded = ok;
            done = true;
            loop.quit();
        });
        page.load(QUrl::fromLocalFile(FromGbk(path)));
        // The done flag covers a signal that came before the loop started, which would otherwise
        // leave exec waiting.
        if (!done) loop.exec();
        // A page that fails to load leaves text unchanged.
        if (!loaded) return false;
        QString plain;
        // The same loop and flag are reused for the asynchronous toPlainText callback.
        done = false;
        page.toPlainText([&](const QString& t) {
            plain = t;
            done = true;
            loop.quit();
        });
        if (!done) loop.exec();
        text = ToGbk(plain);
        return true;
    });
}

// Through timedated, which asks polkit (a password where the desktop wants one); clock_settime
// where there is no timedated.
bool QtHost::SetSystemTime(const SystemTime& utc) { return SetSystemClock(utc) == ClockSetResult::Set; }

// The application's state rather than the active window: moving between our own windows (a
// progress window closing) is no moment of the user looking away.
bool QtHost::WindowActive() { return QGuiApplication::applicationState() == Qt::ApplicationActive; }
