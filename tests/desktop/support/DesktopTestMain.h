#pragma once
// The main of a desktop test program: the engine needs one QApplication for the whole run, made
// after the res: scheme is registered, with the application's font and translations.
#include <functional>

// Runs the tests; beforeQuit runs while the QApplication still exists (to end what needs it).
int RunDesktopTests(int argc, char** argv, const std::function<void()>& beforeQuit = {});
