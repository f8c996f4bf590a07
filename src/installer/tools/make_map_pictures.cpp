// Draws the installer's data pictures at build time: one preview bitmap per stock map (its name
// on a plain background) and the two programs' menu icons.
#include "installer/InstallerPictures.h"
#include "widgets/ShellPictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace {
QImage mapPicture(const QString& name)
{
    QImage picture(160, 128, QImage::Format_RGB888);
    // A calm colour of its own per map, so neighbours in the list look different.
    const int hue = int(qHash(name) % 360);
    picture.fill(QColor::fromHsv(hue, 90, 70));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromHsv(hue, 120, 160), 3));
    painter.drawRect(picture.rect().adjusted(2, 2, -3, -3));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, name);
    return picture;
}

bool save(const QImage& image, const QString& path)
{
    if (image.save(path))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}
} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: make_map_pictures PICTURE_DIR ICON_DIR MAP...\n");
        return 2;
    }
    const QDir pictures(arguments.at(1));
    const QDir icons(arguments.at(2));
    if (!QDir().mkpath(pictures.path()) || !QDir().mkpath(icons.path()))
        return 1;
    bool ok = true;
    for (const QString& map : arguments.mid(3))
        ok = save(mapPicture(map), pictures.filePath(map + QStringLiteral(".bmp"))) && ok;
    ok = save(ShellPictures::programIcon().pixmap(128).toImage(),
              icons.filePath(QStringLiteral("tarvo-server.png"))) &&
         ok;
    ok = save(installer::InstallerPictures::windowIcon().pixmap(128).toImage(),
              icons.filePath(QStringLiteral("tarvo-setup.png"))) &&
         ok;
    return ok ? 0 : 1;
}
