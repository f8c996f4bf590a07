#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Points the program's settings and key file at a fresh temporary folder for as long as it lives.
class TempSettings
{
public:
    TempSettings();
    ~TempSettings();

    QString path() const { return m_dir.path(); }
    QString settingsFile() const;
    QByteArray fileContents() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
    QByteArray m_oldData;
};
