/*
 * Uploads a book to the phone from a modal progress dialog run on the session's worker. RunTask
 * shows the dialog, and its task connects, opens the folder-browsing OBEX target and calls
 * PrepareBook(true) while the link's progress goes to this page. m_uploadDlg points at the dialog
 * only while it is modal, so UploadVolumes and OnProgress touch it only then. UploadVolumes puts
 * each volume under a name made from the upload time and stops at the first failed put. OnProgress
 * turns byte counts into speed, remaining time and bar position, and answers 0 once the dialog is
 * stopped or gone.
 */
#include <cstdio>

#include "ebook/BookPage.h"
#include "ebook/BookUploadName.h"
#include "ebook/BookVolumes.h"
#include "host/Host.h"
#include "host/LastError.h"
#include "link/PhoneSession.h"
#include "shell/CalyxaDoc.h"
#include "shell/MessageBoxes.h"
#include "shell/SimpleProgressDlg.h"
#include "base/SizeText.h"

namespace {
constexpr int kFolderBrowsing = 1; // OBEX target of the phone's file system
} // namespace

int CBookPage::RunTask(intptr_t)
{
    CSimpleProgressDlg dialog(m_session.Worker());
    dialog.m_task = [this](CSimpleProgressDlg& d) { UploadTask(d); };
    dialog.m_context = this;
    // The dialog lives in this stack frame, so the pointer is cleared as soon as DoModal returns,
    // and a later progress call then finds null.
    m_uploadDlg = &dialog;
    dialog.DoModal();
    m_uploadDlg = nullptr;
    return 1;
}

void CBookPage::UploadTask(CSimpleProgressDlg& dialog)
{
    dialog.SetCaption("上传电子书");
    dialog.SetLine(0, "连接手机...");
    if (m_session.EnsureConnected() && m_session.Link().OpenObex(kFolderBrowsing)) {
        {
            // The scope ends before CloseObex, so progress reaches this page only while the book
            // is being put.
            CPhoneLink::ProgressScope sink(m_session.Link(), this);
            dialog.SetLine(0, "上传电子书...");
            PrepareBook(true);
        }
        m_session.Link().CloseObex();
    }
    SetStatusText(nullptr); // the connect step's "连接手机..." ends with the task
    dialog.Finish();
}

void CBookPage::UploadVolumes(const BookVolumes& book)
{
    // Names come from a single clock reading, so every volume shares one stem, e.g. stem-01.jar
    // and stem-02.jar for two volumes.
    const std::vector<std::string> names = VolumeUploadNames(BookUploadName(TheHost().LocalTime()), book.volumes.size());
    for (size_t i = 0; i < book.volumes.size(); ++i) {
        // The volume number is shown only for a book of more than one volume, and only while the
        // dialog is up.
        if (CSimpleProgressDlg* dialog = m_uploadDlg; dialog && book.volumes.size() > 1) {
            char line[64];
            std::snprintf(line, sizeof line, "上传电子书 (第 %zu/%zu 卷)...", i + 1, book.volumes.size());
            dialog->SetLine(0, line);
        }
        const std::string& bytes = book.volumes[i].bytes;
        // A failed put ends the loop, so later volumes are not sent; a cancel ends it silently,
        // and any other error warns once.
        if (!m_session.Link().PutData(names[i], reinterpret_cast<const uint8_t*>(bytes.data()),
                               static_cast<uint32_t>(bytes.size()))) {
            if (GetLastError() != kErrorCancelled) ShowWarning("上传电子书失败。");
            return;
        }
    }
}

int CBookPage::OnProgress(uint32_t done, uint32_t total)
{
    CSimpleProgressDlg* dialog = m_uploadDlg;
    if (!dialog) return 0;
    uint32_t rate = 0, remaining = 0;
    // Speed and remaining time are redrawn only when m_pace reports, while the bar moves on every
    // call.
    if (m_pace.Report(TheHost().TickCount(), done, total, rate, remaining)) {
        dialog->SetLine(1, TransferSpeedText(rate));
        char text[256];
        std::snprintf(text, sizeof text, "估计剩余时间:\t%s (%s/%s)", FormatDuration(remaining).c_str(),
                      FormatSize(done).c_str(), FormatSize(total).c_str());
        dialog->SetLine(2, text);
    }
    dialog->SetBar(total, done);
    return dialog->Stopped() ? 0 : 1;
}
