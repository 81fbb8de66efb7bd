/*
 * Builds drags of phone entries and checks drops of local files. The mime data downloads the
 * entries into the transfer temp folder on the first text/uri-list request and keeps the outcome
 * in m_downloaded and m_urls, so later requests reuse the same files or the same failure.
 */
#include "desktop/PhoneEntryDrag.h"

#include <QDrag>
#include <QGuiApplication>
#include <QUrl>
#include <QWidget>

#include "desktop/GbkText.h"
#include "filemanager/TransferNames.h"
#include "filemanager/Transfers.h"

CPhoneEntryMime::CPhoneEntryMime(CPhoneSession& session, std::string phoneFolder, std::vector<CPhoneFileEntry> entries)
    : m_session(session), m_phoneFolder(std::move(phoneFolder)), m_entries(std::move(entries))
{
}

QStringList CPhoneEntryMime::formats() const
{
    return {QStringLiteral("text/uri-list"), QString::fromLatin1(kPhoneEntriesMime)};
}

bool CPhoneEntryMime::hasFormat(const QString& mime) const { return formats().contains(mime); }

QVariant CPhoneEntryMime::retrieveData(const QString& mime, QMetaType type) const
{
    // The marker is offered empty; only its presence matters, which is how AcceptsLocalFiles
    // refuses our own drags.
    if (mime == QLatin1String(kPhoneEntriesMime)) return QByteArray(); // present, without data
    if (mime != QLatin1String("text/uri-list")) return QVariant();
    // Set to -1 before downloading: a failed download is never retried, and later requests return
    // an empty value.
    if (m_downloaded == 0) {
        m_downloaded = -1;
        const std::string folder = GetTransferTempFolder();
        if (CreateTransferTempFolder() && DownloadEntries(m_session, m_phoneFolder, folder, m_entries, HostQuestions())) {
            m_downloaded = 1;
            // The names the download gave the entries (a fresh folder: no collisions but its own).
            CUniqueNames names;
            for (const CPhoneFileEntry& e : m_entries) {
                const std::string local = SafeLocalName(e.name);
                // Entries with no safe local name, or not a single phone name, are skipped, so the
                // URL list can be shorter than m_entries.
                if (local.empty() || !IsSinglePhoneName(e.name)) continue;
                m_urls.append(QUrl::fromLocalFile(FromGbk(folder + names.Claim(folder, local))));
            }
        }
    }
    if (m_downloaded != 1) return QVariant();
    // A byte-array request gets uri-list text, one encoded URL per CRLF-ended line; any other type
    // gets a list of URLs.
    if (type.id() == QMetaType::QByteArray) {
        QByteArray list;
        for (const QUrl& u : m_urls) list += u.toEncoded() + "\r\n";
        return list;
    }
    QVariantList urls;
    for (const QUrl& u : m_urls) urls.append(u);
    return urls;
}

Qt::DropAction StartPhoneEntryDrag(CPhoneSession& session, QWidget* source, const std::string& phoneFolder,
                                   std::vector<CPhoneFileEntry> entries)
{
    EmptyTransferTempFolder();
    auto* drag = new QDrag(source);
    drag->setMimeData(new CPhoneEntryMime(session, phoneFolder, std::move(entries)));
    return drag->exec(Qt::CopyAction, Qt::CopyAction);
}

bool AcceptsLocalFiles(const QMimeData* mime)
{
    if (!mime || mime->hasFormat(QString::fromLatin1(kPhoneEntriesMime)) || !mime->hasUrls()) return false;
    for (const QUrl& u : mime->urls())
        if (u.isLocalFile()) return true;
    return false;
}

std::vector<std::string> DroppedPaths(const QMimeData* mime)
{
    std::vector<std::string> paths;
    for (const QUrl& u : mime->urls())
        if (u.isLocalFile()) paths.push_back(ToGbk(u.toLocalFile()));
    return paths;
}
