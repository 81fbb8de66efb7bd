#include "backup/Restore.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <map>
#include <sys/stat.h>

#include "backup/Backup.h"
#include "contacts/PhonebookKind.h"
#include "contacts/SyncTexts.h"
#include "contacts/RecordFile.h"
#include "contacts/SyncPair.h"
#include "filemanager/PhoneFolderReader.h"
#include "filemanager/TransferTask.h"
#include "filemanager/Transfers.h"
#include "link/PhoneSession.h"
#include "link/IrmcAccess.h"
#include "messaging/MessageFile.h"
#include "phoneinfo/InfoReader.h"
#include "phoneinfo/PhoneInfoService.h"
#include "shell/DataFolder.h"
#include "host/FileSystemPath.h"

namespace {
// The text of "key":"..." in device.json (our own writer: no escapes in a serial number).
std::string JsonTextField(const std::string& json, const std::string& key)
{
    const std::string lead = "\"" + key + "\":\"";
    const size_t at = json.find(lead);
    if (at == std::string::npos) return {};
    const size_t end = json.find('"', at + lead.size());
    return end == std::string::npos ? std::string() : json.substr(at + lead.size(), end - at - lead.size());
}

std::unique_ptr<CVCard> Copy(const CVCard& card)
{
    auto copy = std::make_unique<CVCard>();
    copy->CopyFrom(card);
    return copy;
}

// A message record as the archive tells messages apart: its PDU octets (the status and the time
// follow from them or change as the message is read).
std::string RecordKey(const SmsRecord& r)
{
    uint32_t length = 0;
    std::memcpy(&length, r.data() + 4, 4);
    length = std::min<uint32_t>(length, kSmsRecordSize - 16);
    return std::string(reinterpret_cast<const char*>(r.data() + 16), length);
}

bool ReadRecords(CRecordFile& store, std::vector<SmsRecord>& records)
{
    SmsRecord record{};
    for (int32_t cursor = 0; store.ReadNext(cursor, record);) records.push_back(record);
    return true;
}

std::vector<std::string> LocalNames(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* d = ::readdir(dir))
            if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0) names.push_back(d->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

CRestore::CRestore(CPhoneSession& session, std::string folder, RestoreParts parts, TransferQuestions& questions)
    : m_session(session), m_questions(questions), m_folder(std::move(folder)), m_parts(parts)
{
    while (m_folder.size() > 1 && m_folder.back() == '/') m_folder.pop_back();
}

CRestore::~CRestore() = default;

RestoreError CRestore::Told(RestoreError error, const std::string& text)
{
    m_questions.Warn(text);
    return error;
}

std::optional<std::vector<CPhoneFileEntry>> CRestore::ListFolder(const std::string& phoneFolder)
{
    auto listed = ListPhoneFolder(m_session, phoneFolder);
    if (listed) return std::move(*listed);
    // Every failure is told (a connection that could not be made was told by the session).
    const LinkError& error = listed.error();
    if (error.fault == LinkFault::kNotSupported) m_questions.NotSupported();
    else if (error.fault != LinkFault::kNotConnected) m_questions.Warn(error.UserText(transfer::CopyFailedText(phoneFolder)));
    return std::nullopt;
}

RestoreError CRestore::Plan(RestorePlan& plan)
{
    plan = RestorePlan{};
    m_toPhone.clear();
    m_toLocal.clear();
    m_toArchive.clear();
    m_uploads.clear();
    // Nothing goes back from a folder that is not whole.
    if (!CheckBackupManifest(m_folder, m_badName)) return RestoreError::NotABackup;
    RestoreError e = RestoreError::None;
    if (m_parts.contacts && (e = PlanContacts(plan)) != RestoreError::None) return e;
    if (m_parts.messages && (e = PlanMessages(plan)) != RestoreError::None) return e;
    if (m_parts.files && (e = PlanFiles(plan)) != RestoreError::None) return e;
    return RestoreError::None;
}

RestoreError CRestore::PlanContacts(RestorePlan& plan)
{
    // The phone's own text keeps the LUIDs; a backup without it has only the vCard 3.0 file.
    std::string text;
    const bool raw = ReadWholeFile(CorePath(m_folder + "/phonebook.vcf"), text);
    if (!raw && !ReadWholeFile(CorePath(m_folder + "/contacts.vcf"), text)) {
        m_badName = "contacts.vcf";
        return RestoreError::NotABackup;
    }
    m_cards.clear();
    ReadVCards(text, m_cards, raw);

    if (m_parts.contactsToPhone) {
        if (!m_session.EnsureConnected()) return RestoreError::Phone;
        std::string json, phoneText;
        const auto info = CPhoneInfoService(m_session.Link()).ReadAll();
        if (!info) return Told(RestoreError::Phone, info.error().UserText(kInfoReadFailed));
        ReadWholeFile(CorePath(m_folder + "/device.json"), json);
        const std::string serial = JsonTextField(json, "serialNumber");
        plan.samePhone = !serial.empty() && serial == info->serialNumber;
        if (!ReadWholeStore(m_session.Link(), kIrmcPhonebook, phoneText))
            return Told(RestoreError::Phone, "读取手机通讯录失败。");
        CardList phone;
        ReadVCards(phoneText, phone, true);
        for (const auto& card : m_cards) {
            const CVCard* sameLuid = nullptr;
            if (plan.samePhone && !card->Luid.empty())
                for (const auto& p : phone)
                    if (p->Luid == card->Luid) sameLuid = p.get();
            bool equal = false;
            for (const auto& p : phone) equal = equal || ((!sameLuid || p.get() == sameLuid) && p->Compare(*card) == 0);
            if (equal) {
                ++plan.phoneSame;
                continue;
            }
            auto pair = std::make_unique<SyncPair>();
            pair->local = card.get();
            if (sameLuid) {
                pair->phone = Copy(*sameLuid);
                ++plan.phoneUpdate;
            } else {
                ++plan.phoneAdd;
            }
            m_toPhone.push_back(std::move(pair));
        }
    }
    if (m_parts.contactsToLocal) {
        CardList local;
        if (LinkResult<void> read = ReadLocalContacts(local); !read)
            return Told(RestoreError::Local, ContactStoreText(ContactStoreStep::kReadLocal, read.error()));
        for (const auto& card : m_cards) {
            bool equal = false;
            for (const auto& l : local) equal = equal || l->Compare(*card) == 0;
            if (equal) {
                ++plan.localSame;
                continue;
            }
            bool twice = false; // the same card twice in the backup goes in once
            for (const auto& t : m_toLocal) twice = twice || t->Compare(*card) == 0;
            if (twice) continue;
            m_toLocal.push_back(Copy(*card));
            m_toLocal.back()->Luid.clear();
            ++plan.localAdd;
        }
    }
    return RestoreError::None;
}

RestoreError CRestore::PlanMessages(RestorePlan& plan)
{
    const std::string path = CorePath(m_folder + "/messages.sml");
    CRecordFile backup;
    if (!IsMessageFile(FileSystemPath(path)) || !backup.Open(path, true, kSmsRecordSize, true)) {
        m_badName = "messages.sml";
        return RestoreError::NotABackup;
    }
    std::vector<SmsRecord> wanted, held;
    ReadRecords(backup, wanted);
    const std::optional<std::string> data = GetDataFolder();
    if (!data) return Told(RestoreError::Local, "读取短信失败。");
    struct stat st {};
    if (::stat(FileSystemPath(*data + "sms.dat").c_str(), &st) == 0) {
        CRecordFile archive;
        if (!IsMessageFile(FileSystemPath(*data + "sms.dat")) || !archive.Open("sms.dat", true, kSmsRecordSize, false))
            return Told(RestoreError::Local, "读取短信失败。");
        ReadRecords(archive, held);
    }
    // Counted per PDU: as many copies go in as the backup holds beyond those the archive has, so
    // two equal messages both come back, and a second restore adds nothing.
    std::map<std::string, long> have;
    for (const SmsRecord& r : held) ++have[RecordKey(r)];
    for (const SmsRecord& r : wanted) {
        long& n = have[RecordKey(r)];
        if (n > 0) {
            --n;
            ++plan.messagesPresent;
        } else {
            m_toArchive.push_back(r);
            ++plan.messagesAdd;
        }
    }
    return RestoreError::None;
}

RestoreError CRestore::PlanFiles(RestorePlan& plan)
{
    if (!ListFolder("/")) return RestoreError::Phone;
    return PlanFolder(m_folder + "/files", "", true, plan) ? RestoreError::None : RestoreError::Phone;
}

// local: a folder of the backup's files/; phoneFolder: the same folder on the phone ("" the root);
// listed: the phone has it (else everything in it is new).
bool CRestore::PlanFolder(const std::string& local, const std::string& phoneFolder, bool listed, RestorePlan& plan)
{
    std::vector<CPhoneFileEntry> entries;
    if (listed) {
        auto listing = ListFolder(phoneFolder.empty() ? "/" : phoneFolder);
        if (!listing) return false;
        entries = std::move(*listing);
    }
    UploadFolder upload{phoneFolder.empty() ? "/" : phoneFolder, {}};
    for (const std::string& name : LocalNames(local)) {
        const std::string path = local + "/" + name;
        const std::string phoneName = CorePath(name);
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        const CPhoneFileEntry* there = nullptr;
        for (const CPhoneFileEntry& e : entries)
            if (e.name == phoneName) there = &e;
        if (S_ISDIR(st.st_mode)) {
            if (!PlanFolder(path, phoneFolder + "/" + phoneName, there && there->folder, plan)) return false;
        } else if (S_ISREG(st.st_mode)) {
            // A file of the same name and size is taken as the same file.
            if (there && !there->folder && there->size == static_cast<int32_t>(st.st_size)) {
                ++plan.filesSame;
                continue;
            }
            ++(there ? plan.filesReplace : plan.filesAdd);
            upload.locals.push_back(CorePath(path));
        }
    }
    if (!upload.locals.empty()) m_uploads.push_back(std::move(upload));
    return true;
}

RestoreError CRestore::Apply()
{
    const RestoreError e = ApplyRecords();
    return e == RestoreError::None ? ApplyFiles() : e;
}

RestoreError CRestore::ApplyRecords()
{
    if (!m_toPhone.empty()) {
        // the copy a check's differences take: a pair with the phone's card of the same LUID
        // updates that record (merged over its text), one without adds a record
        if (!m_session.EnsureConnected()) return RestoreError::Phone;
        std::vector<SyncPair*> pairs;
        for (const auto& pair : m_toPhone) pairs.push_back(pair.get());
        SyncObserver quiet;
        CSyncService service(m_session.Link(), PhonebookStoreKind());
        const SyncResult<void> copied = service.CopyToPhone(pairs, quiet, [](SyncPair&) {});
        if (!copied) return Told(RestoreError::Phone, SyncFailureText(copied.error(), "同步记录失败。"));
        m_toPhone.clear();
    }
    if (!m_toLocal.empty()) {
        if (LinkResult<size_t> added = AddLocalContacts(m_toLocal); !added)
            return Told(RestoreError::Local, ContactStoreText(ContactStoreStep::kAddLocal, added.error()));
        m_toLocal.clear();
    }
    if (!m_toArchive.empty()) {
        CRecordFile archive;
        if (!archive.Open("sms.dat", false, kSmsRecordSize, false)) return Told(RestoreError::Local, "复制短消息失败。");
        for (const SmsRecord& r : m_toArchive) {
            int32_t slot = -1;
            if (!archive.Append(r, slot)) return Told(RestoreError::Local, "复制短消息失败。");
        }
        m_toArchive.clear();
    }
    return RestoreError::None;
}

RestoreError CRestore::ApplyFiles()
{
    for (const UploadFolder& u : m_uploads) {
        // the phone folder is made when it is missing
        if (!m_session.EnsureConnected()) return RestoreError::Phone;
        CPhoneLink& link = m_session.Link();
        // A phone that refuses the session or the folder is told like a copy that fails: the
        // files cannot go there.
        if (!link.OpenObex(kObexFolderBrowsing))
            return Told(RestoreError::Phone, link.LastError().UserText(transfer::CopyFailedText(u.phoneFolder)));
        const bool there = link.SetFolder(u.phoneFolder, false) || link.SetFolder(u.phoneFolder, true);
        const LinkError refused = there ? LinkError{} : link.LastError();
        if (link.IsConnected()) link.CloseObex();
        if (!there) return Told(RestoreError::Phone, refused.UserText(transfer::CopyFailedText(u.phoneFolder)));
        if (!UploadFiles(m_session, u.phoneFolder, u.locals, m_questions)) return RestoreError::Phone;
    }
    m_uploads.clear();
    return RestoreError::None;
}
