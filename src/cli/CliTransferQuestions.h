#pragma once
// A transfer's questions on the command line: nobody is there to answer, so the option given
// answers (--skip-failed: a failed file is skipped, else the transfer ends there) and the output
// says what was asked and answered. A local file in the way is never replaced. What a job tells
// goes to standard error; the command's exit status comes from the job's result.
#include <cstddef>
#include <string>

#include "filemanager/TransferQuestions.h"

class CliTransferQuestions : public TransferQuestions {
public:
    explicit CliTransferQuestions(bool skipFailed) : m_skipFailed(skipFailed) {}

    FailureAnswer Failed(const std::string& text, bool lineLost) override;
    bool Overwrite(const std::string& localPath) override;
    void Warn(const std::string& text) override;

    // Failures met (skipped ones too): the command's exit status says them.
    size_t Failures() const { return m_failures; }

private:
    bool m_skipFailed;
    size_t m_failures = 0;
};
