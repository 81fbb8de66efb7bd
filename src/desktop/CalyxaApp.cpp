#include "desktop/CalyxaApp.h"

#include "app/PageRegistry.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QSettings>
#include <QtWebEngineCore/qtwebenginecoreversion.h>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/CalyxaView.h"
#include "desktop/ChineseTranslations.h"
#include "desktop/CommandLineOptions.h"
#include "desktop/DemoSession.h"
#include "desktop/GbkText.h"
#include "desktop/MainFrame.h"
#include "desktop/PageBridge.h"
#include "desktop/QtHost.h"
#include "desktop/ResourceScheme.h"
#include "desktop/ViewRendering.h"
#include "desktop/WindowPlacement.h"
#include "shell/PageModule.h"
#include "shell/CalyxaDoc.h"
#include "shell/DataFolder.h"
#include "base/AtoL.h"

CCalyxaApp::CCalyxaApp() = default;

CCalyxaApp::~CCalyxaApp() { ExitInstance(); }

bool CCalyxaApp::EngineVersionPasses(const std::string& version) { return AtoL(version) > 4; }

std::string CCalyxaApp::EngineVersion() { return QTWEBENGINECORE_VERSION_STR; }

bool CCalyxaApp::InitInstance(const Options& options)
{
    QtHost::Options hostOptions{options.profileFile, options.documentsFolder};
    if (options.demo) {
        m_demo = std::make_unique<CDemoSession>();
        hostOptions = {m_demo->ProfileFile(), m_demo->DocumentsFolder()};
        QString error;
        if (!m_demo->IsValid() || !m_demo->LaunchPhone(error)) {
            std::fprintf(stderr, "calyxa --demo: %s\n", qPrintable(error));
            return false;
        }
    }
    m_host = std::make_unique<QtHost>(hostOptions);
    SetHost(m_host.get());

    // The engine's version stands in for the registry value; the rule and the message stay.
    if (!EngineVersionPasses(EngineVersion())) {
        m_host->MessageBox(ToGbk(QStringLiteral("本软件需要 Internet Explorer 5.0 或更高版本的支持。")), BoxIcon::Information,
                           BoxButtons::Ok);
        return false;
    }
    // Without a documents folder the program has nowhere to keep its data.
    if (!GetDataFolder()) {
        m_host->MessageBox(kNoDataFolderText, BoxIcon::Warning, BoxButtons::Ok);
        m_startFailureStatus = 3;
        return false;
    }

    m_session = std::make_unique<CPhoneSession>();
    m_phonebook = std::make_unique<CPhonebook>();
    const PageContext context{*m_session, *m_phonebook};
    const auto create = options.createModule ? options.createModule : CreatePageModule;
    m_doc = std::make_unique<CCalyxaDoc>(*m_session, [&](int index) { return create(index, context); });
    CPageBridge::Instance().SetDocument(m_doc.get());
    m_frame = std::make_unique<CMainFrame>(m_doc.get(), *m_session);
    m_host->SetFrame(m_frame.get());
    QObject::connect(m_frame.get(), &CMainFrame::forcedQuit, [this] { EndNow(0); });
    // The virtual phone came up while the window was built; the window shows once it is there.
    QString error;
    if (m_demo && !m_demo->AwaitPhone(error)) {
        std::fprintf(stderr, "calyxa --demo: %s\n", qPrintable(error));
        return false;
    }
    m_frame->ShowAsStored();
    return true;
}

void CCalyxaApp::EndNow(int code)
{
    if (m_frame) StoreWindowPlacement(*m_frame);
    if (m_host) m_host->Settings().sync();
    if (m_demo) {
        m_demo->StopPhone();
        m_demo->RemoveFolder();
    }
    std::fflush(nullptr);
    std::_Exit(code);
}

void CCalyxaApp::StopDemoPhone()
{
    if (m_demo) m_demo->StopPhone();
}

namespace {
std::atomic<int> g_stopSignal{0};
void OnStopSignal(int signal) { g_stopSignal = signal; }
} // namespace

void CCalyxaApp::WatchStopSignals()
{
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    m_stopWatch = std::make_unique<QTimer>();
    // The timer also fires inside a dialog's own loop.
    QObject::connect(m_stopWatch.get(), &QTimer::timeout, [this] {
        if (!g_stopSignal.exchange(0) || !m_frame) return;
        if ((m_session && m_session->IsWorking()) || QApplication::activeModalWidget() || QApplication::activePopupWidget()) EndNow(0);
        m_frame->close();
    });
    m_stopWatch->start(200);
}

int CCalyxaApp::ExitInstance()
{
    m_stopWatch.reset();
    // The frame goes first (its views still reach the document), then the document and its modules.
    m_frame.reset();
    CPageBridge::Instance().SetDocument(nullptr);
    m_doc.reset();
    m_phonebook.reset();
    m_session.reset();
    if (m_demo) m_demo->StopPhone();
    m_demo.reset();
    m_host.reset();
    SetHost(nullptr);
    return 0;
}

int CalyxaMain(int argc, char** argv)
{
    // --help and --version answer without a display.
    const CCommandLineOptions cmd = ParseCommandLineOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (cmd.help || cmd.version) {
        std::fputs(cmd.help ? CommandLineUsage().c_str() : VersionText().c_str(), stdout);
        return 0;
    }

    RegisterResourceScheme();

    ChooseViewRendering();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvelle"));
    QApplication::setApplicationName(QStringLiteral("Calyxa"));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvelle.Calyxa"));
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 9));
    InstallChineseTranslations();

    CCalyxaApp::Options options;
    options.demo = cmd.demo;

    CCalyxaApp calyxa;
    if (!calyxa.InitInstance(options)) return calyxa.StartFailureStatus();
    calyxa.WatchStopSignals();
    const int code = QApplication::exec();
    // A page task was abandoned and still runs: the document cannot be taken down under it.
    if (calyxa.Frame().ForcedClose()) calyxa.EndNow(code);
    calyxa.ExitInstance();
    return code;
}
