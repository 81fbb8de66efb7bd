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
#include "shell/SizeText.h"

namespace {
constexpr int kFolderBrowsing = 1; // OBEX target of the phone's file system
} // namespace

int CBookPage::RunTask(intptr_t)
{
    CSimpleProgressDlg dialog(m_session.Worker());
    dialog.m_task = [this](CSimpleProgressDlg& d) { UploadTask(d); };
    dialog.m_context = this;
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
    const std::vector<std::string> names = VolumeUploadNames(BookUploadName(TheHost().LocalTime()), book.volumes.size());
    for (size_t i = 0; i < book.volumes.size(); ++i) {
        if (CSimpleProgressDlg* dialog = m_uploadDlg; dialog && book.volumes.size() > 1) {
            char line[64];
            std::snprintf(line, sizeof line, "上传电子书 (第 %zu/%zu 卷)...", i + 1, book.volumes.size());
            dialog->SetLine(0, line);
        }
        const std::string& bytes = book.volumes[i].bytes;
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
    const uint32_t now = TheHost().TickCount();
    if (done == 0) {
        m_startTime = now;
    } else if (now - m_lastUpdate > 1000) {
        const uint32_t elapsed = now - m_startTime;
        const uint64_t rate64 = elapsed == 0 ? 0 : static_cast<uint64_t>(done) * 1000 / elapsed;
        const uint32_t rate = rate64 > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(rate64);
        char text[256];
        std::snprintf(text, sizeof text, "传输速度:\t%s/秒", FormatSize(rate).c_str());
        dialog->SetLine(1, text);
        const uint32_t remaining = rate == 0 || done >= total ? 0 : (total - done) / rate;
        std::snprintf(text, sizeof text, "估计剩余时间:\t%s (%s/%s)", FormatDuration(remaining).c_str(),
                      FormatSize(done).c_str(), FormatSize(total).c_str());
        dialog->SetLine(2, text);
        m_lastUpdate = now;
    }
    dialog->SetBar(total, done);
    return dialog->Stopped() ? 0 : 1;
}
