#include "contacts/SyncTexts.h"

#include "contacts/RecordFile.h"

std::string SyncFailureText(const SyncError& error, const std::string& failure)
{
    switch (error.step) {
    case SyncStep::kCheck: return error.cause.UserText("检查同步状态失败。");
    case SyncStep::kMirror: return error.cause.UserText("检查同步状态时出现异常。");
    case SyncStep::kCount: return "警告：读出的记录数和实际的不符，请重新尝试同步操作。";
    case SyncStep::kLocalStore:
        // a store that does not read says so in the words it always had
        if (error.cause.fault == LinkFault::kDamagedData) return RecordFileFaultText(RecordFileFault::kDamaged);
        return error.cause.UserText(failure);
    case SyncStep::kCopy:
    case SyncStep::kDelete: return error.cause.UserText(failure);
    }
    return failure;
}
