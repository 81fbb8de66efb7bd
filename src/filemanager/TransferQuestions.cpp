/*
 * Puts the transfer questions up as host message boxes and gives every caller one shared
 * HostTransferQuestions through HostQuestions.
 */
#include "filemanager/TransferQuestions.h"

#include "host/Host.h"

FailureAnswer HostTransferQuestions::Failed(const std::string& text, bool lineLost)
{
    // With lineLost only OK is offered and the answer is always kAbort; otherwise Abort ends,
    // Retry retries, and any other button skips.
    const int answer = TheHost().MessageBox(text, BoxIcon::Warning, lineLost ? BoxButtons::Ok : BoxButtons::AbortRetryIgnore);
    if (lineLost || answer == IDABORT) return FailureAnswer::kAbort;
    return answer == IDRETRY ? FailureAnswer::kRetry : FailureAnswer::kIgnore;
}

bool HostTransferQuestions::Overwrite(const std::string& localPath)
{
    // Any answer other than No means the file is replaced.
    return TheHost().MessageBox("文件已经存在，是否覆盖:\r\n" + localPath, BoxIcon::Question, BoxButtons::YesNo) != IDNO;
}

void HostTransferQuestions::Warn(const std::string& text) { TheHost().MessageBox(text, BoxIcon::Warning, BoxButtons::Ok); }

void HostTransferQuestions::NotSupported()
{
    TheHost().MessageBox(kNotSupportedText, BoxIcon::Information, BoxButtons::Ok);
}

TransferQuestions& HostQuestions()
{
    // A function-local static, built on the first call and shared after that.
    static HostTransferQuestions questions;
    return questions;
}
