#pragma once
// What a transfer asks while it runs, answered by whoever started it: the file manager asks the
// user (HostTransferQuestions), calyxa-cli answers from its options. The transfer's worker loop
// never shows anything itself.
#include <string>

enum class FailureAnswer { kAbort, kRetry, kIgnore };

class TransferQuestions {
public:
    virtual ~TransferQuestions() = default;
    // A step failed: text is the failure with the item ("拷贝文件失败\r\n/Pictures/a.jpg"). With
    // lineLost the transfer ends whatever the answer (a retry cannot succeed): only tell.
    virtual FailureAnswer Failed(const std::string& text, bool lineLost) = 0;
    // A local file of that name is there already: replace it?
    virtual bool Overwrite(const std::string& localPath) = 0;
};

// The questions as message boxes of the host: Abort/Retry/Ignore, OK after a lost line, Yes/No.
class HostTransferQuestions : public TransferQuestions {
public:
    FailureAnswer Failed(const std::string& text, bool lineLost) override;
    bool Overwrite(const std::string& localPath) override;
};

// The host's questions (a stateless object, the same for every caller).
TransferQuestions& HostQuestions();

// Fixed answers, for callers without a user: a failure is skipped or ends the transfer, an
// existing file is replaced or kept.
class FixedTransferQuestions : public TransferQuestions {
public:
    FixedTransferQuestions(FailureAnswer onFailure, bool overwrite) : m_onFailure(onFailure), m_overwrite(overwrite) {}
    FailureAnswer Failed(const std::string&, bool lineLost) override
    {
        return lineLost ? FailureAnswer::kAbort : m_onFailure;
    }
    bool Overwrite(const std::string&) override { return m_overwrite; }

private:
    FailureAnswer m_onFailure;
    bool m_overwrite;
};
