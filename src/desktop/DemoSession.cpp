/*
 * Runs the demo mode's phone. A temporary root holds a documents folder and the phone's state;
 * LaunchPhone finds and starts the simulator and points the profile at its link, AwaitPhone waits
 * for its announcement line, and StopPhone ends it, also from the destructor.
 */
#include "desktop/DemoSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <csignal>
#include <sys/prctl.h>

#include "host/Settings.h"

CDemoSession::CDemoSession() : m_root(QDir::tempPath() + QStringLiteral("/calyxa-demo-XXXXXX"))
{
    QDir().mkpath(DocumentsFolder());
}

CDemoSession::~CDemoSession() { StopPhone(); }

QString CDemoSession::FindPhoneProgram()
{
    const QString name = QStringLiteral("calyxa-phonesim");
    const QString env = qEnvironmentVariable("CALYXA_PHONESIM");
    // Lookup order: CALYXA_PHONESIM when it names an executable, then the places near the program,
    // then the search path; an empty result means none was found.
    if (!env.isEmpty() && QFileInfo(env).isExecutable()) return env;
    // Installed side by side, or the build tree: <build>/src/desktop/calyxa and <build>/sim/calyxa-phonesim.
    const QDir exe(QCoreApplication::applicationDirPath());
    const QStringList candidates = {
        exe.filePath(name),
        exe.filePath(QStringLiteral("../sim/") + name),
        exe.filePath(QStringLiteral("../../sim/") + name),
        exe.filePath(QStringLiteral("../../") + name),
        exe.filePath(QStringLiteral("../") + name),
    };
    for (const QString& c : candidates)
        if (QFileInfo(c).isExecutable()) return QFileInfo(c).canonicalFilePath();
    return QStandardPaths::findExecutable(name);
}

bool CDemoSession::LaunchPhone(QString& error)
{
    const QString program = FindPhoneProgram();
    if (program.isEmpty()) {
        error = QStringLiteral("calyxa-phonesim was not found beside calyxa");
        return false;
    }
    const QString state = m_root.filePath(QStringLiteral("phone"));
    QDir().mkpath(state);
    m_phone = std::make_unique<QProcess>();
    m_phone->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The phone ends with the application even when the application is killed.
    m_phone->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_phone->start(program, {QStringLiteral("--state"), state, QStringLiteral("--link"), LinkPath()});
    // Starting gets five seconds; on failure the process object is dropped, so AwaitPhone then
    // reports that the phone was not started.
    if (!m_phone->waitForStarted(5000)) {
        error = QStringLiteral("calyxa-phonesim did not start: ") + m_phone->errorString();
        m_phone.reset();
        return false;
    }
    // The profile is written only after a successful start: port 3's path becomes the link and the
    // device key is set to 3.
    QSettings profile(ProfileFile(), QSettings::IniFormat);
    profile.setValue(QString::fromStdString(Settings::PortKey(3).Path()), LinkPath());
    profile.setValue(QString::fromStdString(Settings::DeviceKey().Path()), 3);
    profile.sync();
    return true;
}

bool CDemoSession::AwaitPhone(QString& error)
{
    if (!m_phone) {
        error = QStringLiteral("calyxa-phonesim was not started");
        return false;
    }
    // The phone announces its pseudo-terminal with one line "PTY <slave path>".
    QByteArray line = m_phone->readAll();
    // Output may come in pieces: reading goes on until a newline arrives, the process stops, or
    // ten seconds pass without data; only the prefix is checked.
    while (!line.contains('\n') && m_phone->state() == QProcess::Running)
        if (m_phone->waitForReadyRead(10000)) line += m_phone->readAll();
        else break;
    if (!line.startsWith("PTY ")) {
        error = QStringLiteral("calyxa-phonesim did not announce its line");
        StopPhone();
        return false;
    }
    return true;
}

void CDemoSession::StopPhone()
{
    if (!m_phone) return;
    if (m_phone->state() != QProcess::NotRunning) {
        m_phone->terminate(); // SIGTERM: the phone saves its state and ends
        // A phone still running after three seconds is killed and given one more second.
        if (!m_phone->waitForFinished(3000)) {
            m_phone->kill();
            m_phone->waitForFinished(1000);
        }
    }
    // Dropping the process makes a second StopPhone, such as the destructor's, do nothing.
    m_phone.reset();
}
