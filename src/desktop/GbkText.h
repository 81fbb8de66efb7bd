#pragma once
// The one pair of conversions between the core's GBK text and Qt's strings.
#include <QString>
#include <string>

QString FromGbk(const std::string& gbk);
// Characters that GBK cannot hold become "?".
std::string ToGbk(const QString& text);
