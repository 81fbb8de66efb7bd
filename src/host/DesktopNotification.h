#pragma once
// A desktop notification through org.freedesktop.Notifications on the session bus. Texts are UTF-8.
#include <string>

// Answers the notification's id, or 0 when no notification service answered.
uint32_t SendDesktopNotification(const std::string& summary, const std::string& body, const std::string& icon);
