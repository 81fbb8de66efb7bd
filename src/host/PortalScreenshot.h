#pragma once
// A screenshot through xdg-desktop-portal (org.freedesktop.portal.Screenshot), the way a program
// sees the screen in a Wayland session. Blocks until the portal answers (it may ask the user).
#include <string>

// Answers the local path of the picture the portal saved, or "" when there is no portal, the user
// declined or it did not answer within the time-out.
std::string TakePortalScreenshot(int timeoutMs);

// The path of a "file://" URI with its %XX escapes decoded; "" for any other URI.
std::string FileUriPath(const std::string& uri);
