/*
 * Shows a failure warning or the not-supported notice in a host message box with a single OK
 * button.
 */
#include "shell/MessageBoxes.h"

#include "host/Host.h"

void ShowWarning(const std::string& text) { TheHost().MessageBox(text, BoxIcon::Warning, BoxButtons::Ok); }

void ShowNotSupported()
{
    TheHost().MessageBox(kNotSupportedText, BoxIcon::Information, BoxButtons::Ok);
}
