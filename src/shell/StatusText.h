#pragma once
// printf-style text into the status bar's message pane; a null format puts an empty text there.
// Callable from any thread.
void SetStatusText(const char* format, ...) __attribute__((format(printf, 1, 2)));
