#pragma once

// Whether the system has the newer infrared stack (direct IrCOMM sockets). Every system this
// program runs on reaches the phone through sockets or serial devices, never through a virtual port
// named in a registry, so the answer is always yes.
inline bool IsNt5OrLater() { return true; }
