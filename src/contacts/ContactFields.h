#pragma once
// The nine fields of a contact as the phonebook numbers them (1 up): page columns, detail lines,
// CSV columns.
#include <array>
#include <string>

#include "contacts/VCard.h"

constexpr int kContactFieldCount = 9;

// 姓名, 电子邮件, 职位, 公司, 私人电话, 公司电话, 移动电话, 传真, 其它
extern const std::array<const char*, kContactFieldCount> kContactFieldLabels;

// Field number (1 to 9) -> the card's member: Name, Email, Title, Org, TelHome, TelWork, TelCell,
// TelFax, TelOther.
extern const std::array<std::string CVCard::*, kContactFieldCount> kContactFieldMembers;

// The field of a card by number; numbers outside 1 to 9 give an empty text.
const std::string& ContactField(const CVCard& card, int number);
