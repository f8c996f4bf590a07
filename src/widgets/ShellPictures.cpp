/*
 * Draws the program's icons and splash picture with QPainter on transparent pixmaps. Each toolbar
 * picture is drawn once at 20 pixels and packed with a greyed copy for the disabled state. The
 * program icon is drawn at six sizes from 16 to 128, so each size is painted rather than scaled.
 * drawMark, the ring-and-arrow mark, is shared by the program icon, the launch picture and the
 * splash.
 */
#include "widgets/ShellPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
// Side length in pixels of every square toolbar picture.
constexpr int kToolPicture = 20;

QPixmap blank(int size)
{
    // A new QPixmap holds undefined pixels, so it is filled with transparency before anything is
    // drawn.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The greyed form of a picture, for disabled buttons.
QPixmap greyed(const QPixmap& source)
{
    // ARGB32 makes every scan line a run of QRgb values that can be rewritten in place.
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // grey lands in 128 to 213: black has qGray 0 and gives 128, white gives 128 + 255/3 =
            // 213. Alpha is halved, so the result is pale and faded.
            const int grey = 128 + qGray(line[x]) / 3;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) / 2);
        }
    }
    return QPixmap::fromImage(image);
}

QIcon withGreyedForm(const QPixmap& picture)
{
    QIcon icon;
    icon.addPixmap(picture, QIcon::Normal);
    icon.addPixmap(greyed(picture), QIcon::Disabled);
    return icon;
}

// A rocket-like arrow inside a ring: the program's mark.
void drawMark(QPainter& painter, const QRectF& box)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, QColor(220, 40, 20));
    fill.setColorAt(1, QColor(120, 10, 10));
    // The outline width scales with the box: 1 pixel at size 16, 8 pixels at 128.
    painter.setPen(QPen(QColor(40, 0, 0), box.width() / 16));
    painter.setBrush(fill);
    painter.drawEllipse(box.adjusted(1, 1, -1, -1));
    QPainterPath arrow;
    const qreal w = box.width();
    const QPointF o = box.topLeft();
    // Arrow points are fractions of the width, so the shape scales with the box; the fourth point
    // at 0.58 notches the base upward between the two feet.
    arrow.moveTo(o + QPointF(w * 0.30, w * 0.72));
    arrow.lineTo(o + QPointF(w * 0.50, w * 0.22));
    arrow.lineTo(o + QPointF(w * 0.70, w * 0.72));
    arrow.lineTo(o + QPointF(w * 0.50, w * 0.58));
    arrow.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 220, 80));
    painter.drawPath(arrow);
}
} // namespace

QIcon ShellPictures::programIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128}) {
        QPixmap pixmap = blank(size);
        QPainter painter(&pixmap);
        drawMark(painter, QRectF(0, 0, size, size));
        // The painter is ended before the pixmap is handed to the icon, so the drawing is
        // complete.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon ShellPictures::openPicture()
{
    QPixmap pixmap = blank(kToolPicture);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(120, 90, 20));
    painter.setBrush(QColor(240, 200, 90));
    painter.drawRect(QRectF(2, 6, 15, 11));
    painter.setBrush(QColor(250, 225, 130));
    // A slanted front panel drawn over the body rectangle, in a lighter fill.
    QPolygonF flap({QPointF(4, 9), QPointF(19, 9), QPointF(16, 17), QPointF(2, 17)});
    painter.drawPolygon(flap);
    painter.end();
    return withGreyedForm(pixmap);
}

QIcon ShellPictures::sparePicture()
{
    QPixmap pixmap = blank(kToolPicture);
    QPainter painter(&pixmap);
    painter.setPen(QColor(30, 30, 90));
    painter.setBrush(QColor(70, 90, 180));
    painter.drawRect(QRectF(3, 3, 14, 14));
    painter.setBrush(QColor(230, 230, 240));
    // A light strip across the top edge of the darker square.
    painter.drawRect(QRectF(6, 3, 8, 5));
    painter.end();
    return withGreyedForm(pixmap);
}

QIcon ShellPictures::propertiesPicture()
{
    QPixmap pixmap = blank(kToolPicture);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 3));
    // Moving the origin to the centre of the 20-pixel picture lets each tooth be drawn at the same
    // spot and then rotated 60 degrees, six times round the full circle.
    painter.translate(10, 10);
    for (int i = 0; i < 6; ++i) {
        painter.drawLine(QPointF(0, 5), QPointF(0, 8.5));
        painter.rotate(60);
    }
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(QColor(150, 150, 160));
    // The 6-pixel disc covers the inner ends of the teeth, which start at radius 5, leaving 3.5
    // pixels of each tooth visible around it.
    painter.drawEllipse(QPointF(0, 0), 6, 6);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(0, 0), 2.5, 2.5);
    painter.end();
    return withGreyedForm(pixmap);
}

QIcon ShellPictures::launchPicture()
{
    QPixmap pixmap = blank(kToolPicture);
    QPainter painter(&pixmap);
    drawMark(painter, QRectF(0, 0, kToolPicture, kToolPicture));
    painter.end();
    return withGreyedForm(pixmap);
}

QPixmap ShellPictures::splashPicture(const QSize& size)
{
    // No transparent fill here: the gradient below covers every pixel.
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(40, 0, 0));
    sky.setColorAt(0.6, QColor(90, 15, 5));
    sky.setColorAt(1, Qt::black);
    painter.fillRect(pixmap.rect(), sky);
    // A row of arena pillars against the glow.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(15, 5, 5));
    // Pillars 22 pixels wide start every 70 pixels from x = 10 and run from a third of the height
    // down past the bottom.
    for (int x = 10; x < size.width(); x += 70)
        painter.drawRect(x, size.height() / 3, 22, size.height());
    // The mark spans from 150 to 30 pixels before the right edge. Both text boxes end 156 pixels
    // before that edge, so they stay clear of it.
    drawMark(painter, QRectF(size.width() - 150, 20, 120, 120));
    // If this font is not installed, Qt substitutes another.
    QFont title(QStringLiteral("DejaVu Serif"));
    title.setPixelSize(54);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(QColor(255, 200, 60));
    painter.drawText(QRect(24, 24, size.width() - 180, 80), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("TARVO"));
    QFont subtitle(QStringLiteral("DejaVu Sans"));
    subtitle.setPixelSize(15);
    painter.setFont(subtitle);
    painter.setPen(QColor(240, 220, 200));
    painter.drawText(QRect(28, 100, size.width() - 180, 30), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Server manager for arena hosts"));
    painter.end();
    return pixmap;
}
