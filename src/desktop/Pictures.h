#pragma once
// The frame's small pictures, drawn rather than stored: the toolbar buttons (20 x 20, by command
// number), the application icon 128, the address icon 32547 and the traffic icons 192, 32548 to 32550.
#include <QIcon>
#include <QPixmap>

QPixmap DrawPicture(int id, int size);
QIcon PictureIcon(int id, int size);
