#pragma once
// Phone entries dragged out to the desktop: the drag offers file URLs (text/uri-list) and our own
// marker; the files are downloaded into the transfer folder only when a drop target asks for them.
#include <QMimeData>
#include <functional>
#include <string>
#include <vector>

#include "link/PhoneFileEntry.h"

class CPhoneSession;

// The private format our own drags carry, so the panes refuse entries dragged out of the phone.
inline const char* const kPhoneEntriesMime = "application/x-calyxa-phone-entries";

class CPhoneEntryMime : public QMimeData {
    Q_OBJECT
public:
    CPhoneEntryMime(CPhoneSession& session, std::string phoneFolder, std::vector<CPhoneFileEntry> entries);

    QStringList formats() const override;
    bool hasFormat(const QString& mime) const override;

protected:
    QVariant retrieveData(const QString& mime, QMetaType type) const override;

private:
    CPhoneSession& m_session;
    std::string m_phoneFolder;
    std::vector<CPhoneFileEntry> m_entries;
    mutable int m_downloaded = 0; // 0 not yet, 1 done, -1 failed
    mutable QList<QUrl> m_urls;
};

// Starts the drag (copy only) and answers its result. The transfer folder of an earlier drag is
// removed first: file managers copy from it after the drop returns, so it cannot go at once.
Qt::DropAction StartPhoneEntryDrag(CPhoneSession& session, QWidget* source, const std::string& phoneFolder,
                                   std::vector<CPhoneFileEntry> entries);
// True when a drag may be dropped onto the phone: local files, and not our own entries.
bool AcceptsLocalFiles(const QMimeData* mime);
// The local paths (GBK) of dropped file URLs.
std::vector<std::string> DroppedPaths(const QMimeData* mime);
