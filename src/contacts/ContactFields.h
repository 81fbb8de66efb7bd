#pragma once
// The nine fields of a contact as the phonebook numbers them (1 up): page columns, detail lines,
// CSV columns.
#include <array>

constexpr int kContactFieldCount = 9;

// 姓名, 电子邮件, 职位, 公司, 私人电话, 公司电话, 移动电话, 传真, 其它
extern const std::array<const char*, kContactFieldCount> kContactFieldLabels;
