/*
 * Draws the installer's icons and page picture with QPainter onto transparent pixmaps; each
 * picture reuses one box-and-arrow drawing laid out on a 32-unit grid and scaled to the pixmap.
 */
#include "installer/InstallerPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace installer::InstallerPictures {

namespace {
QPixmap blank(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A box with an arrow dropping into it: the installer's mark.
void drawBoxAndArrow(QPainter& painter, qreal size, const QColor& arrowColour)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // One unit is a 32nd of the size: 0.5 pixel at 16, 4 pixels at 128.
    const qreal unit = size / 32.0;
    QLinearGradient box(0, size * 0.5, 0, size);
    box.setColorAt(0, QColor(110, 200, 90));
    box.setColorAt(1, QColor(20, 90, 20));
    painter.setPen(QPen(QColor(0, 40, 0), unit));
    painter.setBrush(box);
    // The box spans x 4 to 28 and y 16 to 30 units, the lower half where the gradient runs from
    // light to dark green.
    painter.drawRoundedRect(QRectF(4 * unit, 16 * unit, 24 * unit, 14 * unit), 2 * unit, 2 * unit);
    QPainterPath arrow;
    // The arrow's point ends at (16, 22), inside the box, and is drawn after it so it lies on top.
    arrow.moveTo(12 * unit, 2 * unit);
    arrow.lineTo(20 * unit, 2 * unit);
    arrow.lineTo(20 * unit, 12 * unit);
    arrow.lineTo(25 * unit, 12 * unit);
    arrow.lineTo(16 * unit, 22 * unit);
    arrow.lineTo(7 * unit, 12 * unit);
    arrow.lineTo(12 * unit, 12 * unit);
    arrow.closeSubpath();
    painter.setPen(QPen(QColor(40, 0, 0), unit));
    painter.setBrush(arrowColour);
    painter.drawPath(arrow);
}
} // namespace

QIcon windowIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 128}) {
        QPixmap pixmap = blank(size);
        QPainter painter(&pixmap);
        drawBoxAndArrow(painter, size, QColor(230, 40, 20));
        // The painter is ended before the pixmap is added, so the drawing is complete when the
        // icon takes it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QPixmap turnIcon(bool second)
{
    QPixmap pixmap = blank(32);
    QPainter painter(&pixmap);
    drawBoxAndArrow(painter, 32, second ? QColor(255, 220, 60) : QColor(230, 40, 20));
    return pixmap;
}

QPixmap pagePicture()
{
    QPixmap pixmap = blank(128);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A dark arena floor with a glowing ring, the dots run across it.
    QRadialGradient glow(QPointF(64, 64), 64);
    glow.setColorAt(0, QColor(70, 70, 90));
    glow.setColorAt(0.7, QColor(25, 25, 35));
    glow.setColorAt(1, QColor(0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QRectF(0, 0, 128, 128));
    painter.setPen(QPen(QColor(200, 60, 20), 5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(22, 22, 84, 84));
    painter.setPen(QPen(QColor(255, 200, 60), 2));
    painter.drawEllipse(QRectF(38, 38, 52, 52));
    // With this shift the 64-pixel mark's box runs from x 40 to 88, centred on the 128-pixel
    // picture.
    painter.translate(32, 30);
    drawBoxAndArrow(painter, 64, QColor(230, 40, 20));
    return pixmap;
}

} // namespace installer::InstallerPictures
