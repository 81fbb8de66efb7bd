#pragma once
#include <string>

// The phone cannot do what was asked: ShowNotSupported's text.
inline constexpr char kNotSupportedText[] = "您的手机不支持该功能。";

// A failure message: warning icon, OK button.
void ShowWarning(const std::string& text);
// "您的手机不支持该功能。" with an information icon.
void ShowNotSupported();
