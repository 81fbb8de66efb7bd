#include "contacts/ContactFields.h"

const std::array<const char*, kContactFieldCount> kContactFieldLabels = {
    "姓名", "电子邮件", "职位", "公司", "私人电话", "公司电话", "移动电话", "传真", "其它",
};
