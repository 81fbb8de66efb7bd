#pragma once
// The e-book page (key "book"): the user opens a text (or, with the left Ctrl key, merges several
// text or HTML files into one), the page shows the book's figures, and a link builds the e-book
// archive and uploads it to the phone inside a progress dialog.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "base/TransferPace.h"
#include "shell/PageModule.h"

class CPhoneSession;
class CSimpleProgressDlg;
struct BookVolumes;

class CBookPage : public CPageModule {
public:
    explicit CBookPage(CPhoneSession& session);
    ~CBookPage() override = default;

    int OnProgress(uint32_t done, uint32_t total) override;                  // 1
    int HandleLink(const std::string& params, const FormData& form) override; // 2
    void GetValue(int group, int item, Variant& result) override;             // 3
    int RunTask(intptr_t argument) override;                                  // 6
    const char* GetKey() const override { return "book"; }                    // 9

    int ChooseBook();
    void MergeFiles();
    void PrepareBook(bool upload);
    void AddStatisticRows();
    void UploadTask(CSimpleProgressDlg& dialog);
    // Builds the archive of the book text; uploads it when asked (BookArchive.cpp).
    void BuildArchive(const std::vector<uint16_t>& units, bool upload);
    // Uploads every volume, in order, under names that sort in that order; stops at the first failure.
    void UploadVolumes(const BookVolumes& book);

    std::string m_bookPath;
    std::string m_preview;
    int m_unitCount = 0;
    int m_charCount = 0;
    int m_pageCount = 0;
    int m_fileSize = 0;
    int m_archiveSize = 0; // all volumes together
    int m_volumeCount = 0;
    std::atomic<CSimpleProgressDlg*> m_uploadDlg{nullptr};

private:
    CPhoneSession& m_session;
    TransferPace m_pace;       // when the upload's speed and time texts are due
};
