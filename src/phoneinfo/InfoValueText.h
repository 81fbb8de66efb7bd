#pragma once
// The texts of the information page's values: battery and signal with their bar pictures, store
// fill levels and the battery report. Pure functions of the values the phone gave.
#include <string>

#include "link/PhoneLink.h" // BatteryDetails: the 27 values of AT*EBCA

// Pictures among the page resources: battery bars 383 (empty) to 388 (full), signal bars 390 to 393.
constexpr int kBatteryPictureFirst = 383;
constexpr int kSignalPictureFirst = 390;

// "85%&nbsp;&nbsp;<img src=387>" from the connection status (-1 not read, 0 on battery,
// 1 charging, 2 no battery) and the charge level in percent.
std::string BatteryText(int status, int level);
// "-83 dBm&nbsp;&nbsp;<img src=391>" from the signal code of AT+CSQ (0 to 31, 99 unknown, -1 not read).
std::string SignalText(int rssi);
// "12/512": used and capacity of a store; empty while both are 0.
std::string StoreCountText(int used, int capacity);
// One item of the battery sub-page (items 0 to 5 and 100 to 102); empty for other items.
std::string BatteryDetailText(int item, const BatteryDetails& values);
// The model a model code stands for: "AAB-1021011-BV" -> "T610", "AAB-1021011-CN" -> "T618",
// "AAB-1021012-CN" -> "T628"; "" for a code of another model.
std::string ModelNameFromCode(const std::string& code);
