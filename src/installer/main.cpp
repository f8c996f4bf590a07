#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvo Setup"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tarvo Setup"));
    window.resize(480, 360);
    window.show();
    return application.exec();
}
