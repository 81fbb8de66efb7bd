#pragma once
// The screen capture's square, its scale steps and the 128 × 128 bitmap it writes.
#include <cstdint>
#include <string>
#include <vector>

#include "host/SystemTime.h"

constexpr int kCaptureSide = 128;
constexpr uint32_t kCaptureFileSize = 54 + kCaptureSide * kCaptureSide * 3; // 49,206

struct CaptureRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const CaptureRect&) const = default;
};

// The square centred on the cursor: with h = trunc(scale × −128) / 2 it runs from (x + h, y + h)
// to (x − h, y − h).
CaptureRect CaptureFrame(int x, int y, float scale);
// The part of the screen the capture takes: trunc(scale × 128) pixels square.
int CaptureSourceSide(float scale);
// The corner of the 128-pixel preview inside the frame, from the frame's corner.
int PreviewOffset(float scale);
// Page Up / Page Down: half a step, within 1.0 and 10.0.
float EnlargeScale(float scale);
float ShrinkScale(float scale);

// "%y%m%d%H%M%S.bmp" of the local time: "261213021500.bmp".
std::string CaptureFileName(const SystemTime& local);

// The 49,206-byte 24-bit bitmap of a 128 × 128 picture (red, green, blue, top row first): the file
// header, the 40-byte information header, then blue, green, red rows from the bottom up.
std::vector<uint8_t> CaptureBitmapBytes(const std::vector<uint8_t>& rgb);
// Writes it to path, replacing any file of that name; false when it cannot be written.
bool WriteCaptureBitmap(const std::string& path, const std::vector<uint8_t>& rgb);
