#pragma once
// What the upload, download and deletion tasks share: texts, separators, the failure question.
#include <cstdint>
#include <string>

#include "filemanager/TransferQuestions.h"

namespace transfer {

// "/Pictures" -> "/Pictures/"; "" stays "" (no folder).
std::string WithSlash(const std::string& folder);
// The last component of a local path.
std::string BaseName(const std::string& path);
// "共 %i 个文件，已完成 %i 个文件" / "共 %i 个文件".
std::string CountLine(uint32_t total, uint32_t done);
std::string TotalLine(uint32_t total);
// "拷贝文件失败\r\n<what>": what a transfer's questions are told when a copy fails.
std::string CopyFailedText(const std::string& what);
// The last error says the line to the phone is gone (it fell silent or was closed).
bool LineLost(uint32_t error);

} // namespace transfer
