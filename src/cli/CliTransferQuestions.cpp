/*
 * Answers a transfer's questions without a user, printing each question and the answer given to
 * standard error.
 */
#include "cli/CliTransferQuestions.h"

#include <cstdio>

#include "cli/CliHost.h"

FailureAnswer CliTransferQuestions::Failed(const std::string& text, bool lineLost)
{
    PrintError(text);
    ++m_failures;
    // A lost line aborts even with --skip-failed, and the failure is counted either way.
    if (lineLost || !m_skipFailed) {
        std::fprintf(stderr, "calyxa-cli: answered abort\n");
        return FailureAnswer::kAbort;
    }
    std::fprintf(stderr, "calyxa-cli: answered ignore\n");
    return FailureAnswer::kIgnore;
}

bool CliTransferQuestions::Overwrite(const std::string& localPath)
{
    PrintError("文件已经存在，是否覆盖:\r\n" + localPath);
    std::fprintf(stderr, "calyxa-cli: answered no\n");
    return false;
}

void CliTransferQuestions::Warn(const std::string& text) { PrintError(text); }
