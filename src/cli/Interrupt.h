#pragma once
// Ctrl+C (SIGINT) and SIGTERM during a command: the first one asks the running transfer to stop
// at its next packet (the OBEX object is aborted, partial files are removed by the transfer); a
// second one ends the process at once.
void InstallInterruptHandler();
bool Interrupted();
