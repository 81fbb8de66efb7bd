#pragma once
// "calyxa --demo": a temporary profile and documents folder, and the virtual phone started beside
// the application over a pseudo-terminal and selected as the connection device (COM3).
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class CDemoSession {
public:
    CDemoSession();
    ~CDemoSession(); // stops the virtual phone

    bool IsValid() const { return m_root.isValid(); }
    QString ProfileFile() const { return m_root.filePath(QStringLiteral("profile.ini")); }
    QString DocumentsFolder() const { return m_root.filePath(QStringLiteral("Documents")); }
    QString LinkPath() const { return m_root.filePath(QStringLiteral("phone-link")); }
    // Starts calyxa-phonesim and writes the profile that selects it; false with a reason.
    bool StartPhone(QString& error) { return LaunchPhone(error) && AwaitPhone(error); }
    // The same in two halves, so that the application builds its window while the phone comes up:
    // the launch (the profile names the phone's link, known beforehand), then its announcement.
    bool LaunchPhone(QString& error);
    bool AwaitPhone(QString& error);
    void StopPhone();
    // Removes the temporary folder now (a process that ends without unwinding leaves it otherwise).
    void RemoveFolder() { m_root.remove(); }
    // The phone program: beside this executable or in the build tree's sim folder.
    static QString FindPhoneProgram();

private:
    QTemporaryDir m_root;
    std::unique_ptr<QProcess> m_phone;
};
