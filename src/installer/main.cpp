#include "installer/InstallerWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QStyle>

namespace {
// The files to install lie in the folder the installer was started from; when it was started
// from elsewhere (a desktop menu starts programs in the home folder), its own folder holds them.
QString sourceDirectory()
{
    const QString starting = QDir::currentPath();
    const QString own = QCoreApplication::applicationDirPath();
    const auto holdsData = [](const QString& folder) {
        return QFileInfo::exists(folder + QStringLiteral("/data00.vrk"));
    };
    return !holdsData(starting) && holdsData(own) ? own : starting;
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvo Setup"));

    installer::TForm1 window(sourceDirectory());
    window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                           window.screen()->availableGeometry()));
    window.show();
    return application.exec();
}
