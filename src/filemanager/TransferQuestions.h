#pragma once
// What a transfer or a longer job (backup, restore) asks and tells while it runs, answered by
// whoever started it: the desktop asks the user (HostTransferQuestions), calyxa-cli answers from
// its options and prints what it is told, tests record it. The job's worker loop never shows
// anything itself, and its result never depends on what was told.
#include <string>
#include <vector>

#include "shell/MessageBoxes.h"

enum class FailureAnswer { kAbort, kRetry, kIgnore };

class TransferQuestions {
public:
    virtual ~TransferQuestions() = default;
    // A step failed: text is the failure with the item ("拷贝文件失败\r\n/Pictures/a.jpg"). With
    // lineLost the transfer ends whatever the answer (a retry cannot succeed): only tell.
    virtual FailureAnswer Failed(const std::string& text, bool lineLost) = 0;
    // A local file of that name is there already: replace it?
    virtual bool Overwrite(const std::string& localPath) = 0;
    // A step of the job failed: text is the failure as the user reads it, with the phone's cause
    // where it gave one ("读取短信失败。" and the reason). The job's result says what it means.
    virtual void Warn(const std::string& text) = 0;
    // The phone does not offer what the step needs (a folder it cannot enter or list).
    virtual void NotSupported() { Warn(kNotSupportedText); }
};

// The questions as message boxes of the host: Abort/Retry/Ignore, OK after a lost line, Yes/No.
class HostTransferQuestions : public TransferQuestions {
public:
    FailureAnswer Failed(const std::string& text, bool lineLost) override;
    bool Overwrite(const std::string& localPath) override;
    // the warning box, and the information box of the phone that cannot
    void Warn(const std::string& text) override;
    void NotSupported() override;
};

// The host's questions (a stateless object, the same for every caller).
TransferQuestions& HostQuestions();

// Fixed answers, for callers without a user: a failure is skipped or ends the transfer, an
// existing file is replaced or kept; what the job tells is kept, in order.
class FixedTransferQuestions : public TransferQuestions {
public:
    FixedTransferQuestions(FailureAnswer onFailure, bool overwrite) : m_onFailure(onFailure), m_overwrite(overwrite) {}
    FailureAnswer Failed(const std::string&, bool lineLost) override
    {
        return lineLost ? FailureAnswer::kAbort : m_onFailure;
    }
    bool Overwrite(const std::string&) override { return m_overwrite; }
    void Warn(const std::string& text) override { m_told.push_back(text); }
    const std::vector<std::string>& Told() const { return m_told; }

private:
    FailureAnswer m_onFailure;
    bool m_overwrite;
    std::vector<std::string> m_told;
};
