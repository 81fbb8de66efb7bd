#pragma once
// The desktop program's 备份 and 恢复: the backup as a progress task that can be cancelled, and
// the texts that tell the user what a backup holds and what a restore will change.
#include <string>

#include "backup/Backup.h"
#include "backup/Restore.h"

// Runs MakeBackup in a progress dialog (its Cancel stops at the next step or file). dir: core text.
// The result's folder is core text too.
BackupResult RunBackupTask(CPhoneSession& session, const std::string& dir);

// "备份已保存到：<folder>" and the counts; the failure's own text otherwise.
std::string BackupReportText(const BackupResult& result);
// The changes a restore plan will make, one line per chosen part.
std::string RestorePlanText(const RestoreParts& parts, const RestorePlan& plan);
