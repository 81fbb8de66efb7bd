#pragma once
// The application object: the start-up sequence (host, engine check, document, frame) and the exit.
#include <QString>
#include <functional>
#include <memory>
#include <string>

class CCalyxaDoc;
class CPhoneSession;
class CPhonebook;
struct PageContext;
class CPageModule;
class CMainFrame;
class CDemoSession;
class QtHost;

class CCalyxaApp {
public:
    struct Options {
        bool demo = false;
        QString profileFile;     // empty: the user's profile
        QString documentsFolder; // empty: the system's documents folder
        // Tests and benchmarks put modules of their own into the document.
        std::function<std::unique_ptr<CPageModule>(int, const PageContext&)> createModule;
    };

    CCalyxaApp();
    ~CCalyxaApp();

    // False ends the application (the engine is too old, there is no documents folder for the
    // program's data, or the demo phone could not start), with StartFailureStatus as its status.
    bool InitInstance(const Options& options);
    int StartFailureStatus() const { return m_startFailureStatus; }
    int ExitInstance();
    void StopDemoPhone();
    // Ends the process at once, as a forced quit does: the window's placement and the profile are
    // written, the demo phone is stopped and the demo folder removed; the document is not taken
    // down (an abandoned page task may still run under it). The engine's helper processes end
    // with their parent.
    [[noreturn]] void EndNow(int code);
    // Ctrl+C and SIGTERM: a closing window as the user's close when nothing runs and no dialog is
    // open; otherwise EndNow, without asking.
    void WatchStopSignals();

    QtHost& Host() { return *m_host; }
    CPhoneSession& Session() { return *m_session; }
    CCalyxaDoc& Doc() { return *m_doc; }
    CMainFrame& Frame() { return *m_frame; }

    // The start-up check: the engine's leading version number must be greater than 4.
    static bool EngineVersionPasses(const std::string& version);
    static std::string EngineVersion();

private:
    int m_startFailureStatus = 1;
    std::unique_ptr<class QTimer> m_stopWatch;
    std::unique_ptr<CDemoSession> m_demo;
    std::unique_ptr<QtHost> m_host;
    // The phone session and the phonebook outlive the document and the frame that use them.
    std::unique_ptr<CPhoneSession> m_session;
    std::unique_ptr<CPhonebook> m_phonebook;
    std::unique_ptr<CCalyxaDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
};

// The whole program: QApplication, start-up, the event loop and the exit; see CommandLineOptions.h.
int CalyxaMain(int argc, char** argv);
