#pragma once
// How the web views are put into the window: called before the QApplication exists.
#include <QByteArray>

// True when the engine is told to leave the GPU alone (--disable-gpu among its flags) and the user
// chose no Qt Quick back end of their own: the views are then composed in software.
bool ComposesViewsInSoftware(const QByteArray& engineFlags, bool userChoseBackend);

// Without the GPU the engine draws its pages in software; composing those pictures once more
// through OpenGL, which is then a software renderer as well, only costs time at every frame (at
// start-up about a fifth of the time to the first page). So the views are composed in software too.
void ChooseViewRendering();
