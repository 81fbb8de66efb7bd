#include "desktop/Pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace {
const QColor kBlue(40, 90, 170);
const QColor kGreen(40, 150, 70);
const QColor kRed(200, 50, 40);
const QColor kOrange(235, 150, 30);
const QColor kGrey(110, 110, 110);

// A mobile phone of the time: a rounded body, a screen and a keypad.
void Phone(QPainter& p, QRectF r, const QColor& body)
{
    p.setPen(QPen(body.darker(150), 1));
    p.setBrush(body);
    p.drawRoundedRect(r, r.width() / 4, r.width() / 4);
    p.setBrush(QColor(190, 225, 240));
    p.setPen(Qt::NoPen);
    const QRectF screen(r.left() + r.width() * 0.2, r.top() + r.height() * 0.15, r.width() * 0.6, r.height() * 0.3);
    p.drawRect(screen);
    p.setBrush(QColor(240, 240, 240));
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            p.drawRect(QRectF(r.left() + r.width() * (0.22 + col * 0.34), r.top() + r.height() * (0.58 + row * 0.17),
                              r.width() * 0.22, r.height() * 0.1));
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c, qreal width)
{
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::max(1.0, std::hypot(to.x() - from.x(), to.y() - from.y()));
    const QPointF n(-d.y(), d.x());
    QPainterPath head;
    head.moveTo(to + d * 2);
    head.lineTo(to - d * 3 + n * 3);
    head.lineTo(to - d * 3 - n * 3);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(head);
}
} // namespace

QPixmap DrawPicture(int id, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 20.0, size / 20.0); // every picture is drawn on a 20 x 20 grid
    switch (id) {
    case 500: // connect: a phone and a green link
        Phone(p, QRectF(10, 2, 8, 16), kBlue);
        Arrow(p, QPointF(1, 10), QPointF(7, 10), kGreen, 2.2);
        break;
    case 503: // disconnect: a phone and a red cross
        Phone(p, QRectF(10, 2, 8, 16), kBlue);
        p.setPen(QPen(kRed, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2, 6), QPointF(8, 12));
        p.drawLine(QPointF(8, 6), QPointF(2, 12));
        break;
    case 506: // back
        Arrow(p, QPointF(17, 10), QPointF(5, 10), kGreen, 3.5);
        break;
    case 509: // forward
        Arrow(p, QPointF(3, 10), QPointF(15, 10), kGreen, 3.5);
        break;
    case 512: { // new message: an envelope with a star
        p.setPen(QPen(kBlue.darker(130), 1));
        p.setBrush(QColor(250, 245, 220));
        p.drawRect(QRectF(2, 5, 16, 11));
        p.drawLine(QPointF(2, 5), QPointF(10, 11));
        p.drawLine(QPointF(18, 5), QPointF(10, 11));
        p.setBrush(kOrange);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(16, 4), 3, 3);
        break;
    }
    case 515: // note: a yellow sheet with lines
        p.setPen(QPen(QColor(170, 140, 30), 1));
        p.setBrush(QColor(255, 235, 120));
        p.drawRect(QRectF(3, 2, 14, 16));
        for (int y = 6; y <= 14; y += 3) p.drawLine(QPointF(5, y), QPointF(15, y));
        break;
    case 518: // upload: an arrow up into a phone
        Phone(p, QRectF(11, 3, 7, 15), kBlue);
        Arrow(p, QPointF(5, 17), QPointF(5, 5), kOrange, 2.6);
        break;
    case 521: // browse the phone's files: a folder
        p.setPen(QPen(QColor(170, 120, 20), 1));
        p.setBrush(QColor(250, 205, 90));
        p.drawRect(QRectF(2, 6, 16, 11));
        p.drawRect(QRectF(2, 4, 7, 3));
        break;
    case 524: // backup: an arrow down out of a phone into a box
        Phone(p, QRectF(2, 2, 7, 13), kBlue);
        Arrow(p, QPointF(14, 3), QPointF(14, 12), kGreen, 2.6);
        p.setPen(QPen(kGrey, 1));
        p.setBrush(QColor(230, 230, 230));
        p.drawRect(QRectF(9, 13, 10, 5));
        break;
    case 527: // restore: an arrow up out of a box into a phone
        Phone(p, QRectF(11, 2, 7, 13), kBlue);
        Arrow(p, QPointF(6, 12), QPointF(6, 3), kOrange, 2.6);
        p.setPen(QPen(kGrey, 1));
        p.setBrush(QColor(230, 230, 230));
        p.drawRect(QRectF(1, 13, 10, 5));
        break;
    case 128: // the application icon
        Phone(p, QRectF(5, 1, 10, 18), kBlue);
        break;
    case 188: // the note dialog's icon
        return DrawPicture(515, size);
    case 32547: // the address bar's page icon
        p.setPen(QPen(kBlue, 1.2));
        p.setBrush(QColor(225, 240, 255));
        p.drawEllipse(QPointF(10, 10), 8, 8);
        p.drawLine(QPointF(2, 10), QPointF(18, 10));
        p.drawEllipse(QPointF(10, 10), 3.5, 8);
        break;
    case 32548: // traffic idle: two grey arrows
    case 32549: // sending: the upper arrow lit
    case 32550: // receiving: the lower arrow lit
    case 192:   // both
        Arrow(p, QPointF(3, 6), QPointF(16, 6), id == 32549 || id == 192 ? kGreen : kGrey, 2.4);
        Arrow(p, QPointF(17, 14), QPointF(4, 14), id == 32550 || id == 192 ? kRed : kGrey, 2.4);
        break;
    default:
        break;
    }
    return pixmap;
}

QIcon PictureIcon(int id, int size) { return QIcon(DrawPicture(id, size)); }
