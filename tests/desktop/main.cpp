#include "DesktopTestMain.h"

void DesktopTestShutdown();

int main(int argc, char** argv)
{
    return RunDesktopTests(argc, argv, DesktopTestShutdown); // the application goes before the QApplication does
}
