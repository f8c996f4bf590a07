#pragma once

#include "TempSettings.h"

#include <QDir>
#include <QFile>
#include <QImage>

// A user of its own: home folder, settings and key file in a temporary folder, a source folder
// with the files to install, and the current directory put back afterwards.
struct TempUser
{
    TempSettings settings;
    QByteArray oldHome = qgetenv("HOME");
    QString oldCurrent = QDir::currentPath();
    QString home = settings.path() + QStringLiteral("/home");
    QString source = settings.path() + QStringLiteral("/setup files");
    QByteArray serverManager = QByteArray("#!/bin/sh\nexit 0\n") + QByteArray(70000, 'x');
    QStringList pictures{QStringLiteral("q3dm1.bmp"), QStringLiteral("q3dm17.bmp"),
                         QStringLiteral("q3ctf1.bmp")};

    TempUser()
    {
        QDir().mkpath(home);
        QDir().mkpath(source);
        qputenv("HOME", QFile::encodeName(home));
        QFile data(source + QStringLiteral("/data00.vrk"));
        if (data.open(QIODevice::WriteOnly))
            data.write(serverManager);
        QImage picture(16, 12, QImage::Format_RGB888);
        picture.fill(Qt::darkGreen);
        for (const QString& name : pictures)
            picture.save(source + QLatin1Char('/') + name);
        QFile other(source + QStringLiteral("/readme.txt"));
        if (other.open(QIODevice::WriteOnly))
            other.write("not a picture");
        // The installer is started in the folder that holds its files.
        QDir::setCurrent(source);
    }
    ~TempUser()
    {
        QDir::setCurrent(oldCurrent);
        qputenv("HOME", oldHome);
    }
    QString installDir() const { return home + QStringLiteral("/Tarvo"); }
};
