/*
 * Hands the program's arguments to CalyxaMain and returns its exit code.
 */
#include "desktop/CalyxaApp.h"

int main(int argc, char** argv) { return CalyxaMain(argc, argv); }
