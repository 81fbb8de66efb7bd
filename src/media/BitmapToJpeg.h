#pragma once
#include <string>

// Converts a bitmap file into a baseline JPEG of the same size at quality 100. False when the
// bitmap is not convertible or the JPEG cannot be written.
bool ConvertBitmapToJpeg(const std::string& bitmapPath, const std::string& jpegPath);
