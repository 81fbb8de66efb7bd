#pragma once
// The message page ("sms"): the messages of one of four folders — the phone's memory, the SIM
// card, the archive "sms.dat" and a message file "*.sml" — in a sortable, searchable list, with
// copying between phone and archive, saving to a message file, deleting, replying, forwarding and
// sending (the composer and the sending loop are in Composer.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "messaging/MessageArchive.h"
#include "messaging/SmsPdu.h"
#include "shell/ItemIds.h"
#include "shell/PageModule.h"

class CPhonebook;
class CPhoneSession;

// A row of the page: one message.
class CSmsItem final : public CListItem {
public:
    explicit CSmsItem(CSmsPdu message) : pdu(std::move(message)) {}
    CSmsPdu pdu;
};

enum SmsFolder { kFolderPhone = 0, kFolderSim = 1, kFolderArchive = 2, kFolderFile = 3 };

class CSmsPage : public CPageModule {
public:
    // The phonebook names the senders and recipients.
    CSmsPage(CPhoneSession& session, const CPhonebook& phonebook);
    ~CSmsPage() override; // frees every message

    int HandleLink(const std::string& params, const FormData& form) override; // 2
    void GetValue(int group, int item, Variant& result) override;             // 3
    const char* GetKey() const override { return "sms"; }                     // 9
    int ComesBefore(int i, int j) override;                                   // 11
    int DeleteItems(const std::vector<int32_t>& ids) override;                // 14
    int IsListed(int i) override;                                             // 17

    // The row identifier of a message (unique among the page's messages for the page's life).
    int32_t ItemId(const CListItem* item);
    CSmsItem* FindItem(int32_t id);
    const CSmsPdu* Item(size_t i) const;
    const CSmsPdu* Listed(size_t i) const;

    // Folder opening as the link "index=N" does it, on the calling thread (SmsPageFolders.cpp).
    int OpenFolder(unsigned folder);
    // The cell of a listed row (group) and column (item), as the value query gives it.
    // Markup or text as CellText gives it (text is escaped by the page).
    std::string CellText(int row, int column);
    bool IsCellMarkup(int column);

    std::string m_search;
    std::string m_currentFile; // "sms.dat" or the full path of the message file

private:
    CPhoneSession& m_session;
    const CPhonebook& m_phonebook;

    int ReadPhoneFolder(unsigned folder, std::vector<CSmsPdu>& messages);
    int ReadRecordFolder(unsigned folder, std::string& file, std::vector<CSmsPdu>& messages);
    void ReplaceItems(std::vector<CSmsPdu>& messages);
    void DeleteMessage(CSmsItem* item);
    // The archive or the message file the page shows.
    MessageStoreFile CurrentFile() const;
    // The messages of these rows that are still there, in the order given.
    std::vector<const CSmsPdu*> Selected(const std::vector<int32_t>& ids);

    // SmsPageCopy.cpp
    int CopySelected(const FormData& form);
    int SaveSelected(const FormData& form);
    // SmsPageMove.cpp
    int MoveSelected(const FormData& form);
    int MoveToArchive(const std::vector<int32_t>& ids, std::vector<int32_t>& moved);
    // SmsPageMenu.cpp
    int ItemMenu(int32_t id);
    int SendStored(int32_t id);
    int Compose(const std::string& recipients, const std::string& text);

    CItemIds m_ids;
};
