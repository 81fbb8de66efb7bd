#pragma once
#include <string>

// A failure message: warning icon, OK button.
void ShowWarning(const std::string& text);
// "您的手机不支持该功能。" with an information icon.
void ShowNotSupported();
