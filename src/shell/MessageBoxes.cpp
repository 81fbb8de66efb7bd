#include "shell/MessageBoxes.h"

#include "host/Host.h"

void ShowWarning(const std::string& text) { TheHost().MessageBox(text, BoxIcon::Warning, BoxButtons::Ok); }

void ShowNotSupported()
{
    TheHost().MessageBox("您的手机不支持该功能。", BoxIcon::Information, BoxButtons::Ok);
}
