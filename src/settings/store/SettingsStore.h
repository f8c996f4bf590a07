#pragma once

#include "settings/store/SettingsTable.h"

#include <QString>

class SecretBox;

// The per-user settings store: sections of named text values in one INI file. Every operation
// opens the file, does its work and closes it again, so a value written by another process is
// seen by the next read. Section and value names match without regard to case.
// Failures throw StoreError.
class SettingsStore
{
public:
    // The store every program of this user shares: $XDG_CONFIG_HOME/Trv.ini.
    SettingsStore();
    // A store in the given file; the secret key for protected values lives in keyFile.
    SettingsStore(QString filePath, QString keyFile);

    static QString defaultFilePath();
    static QString defaultKeyFilePath();

    const QString& filePath() const { return m_filePath; }

    QString ReadValue(const QString& section, const QString& name, const QString& defaultValue) const;
    // True when the value is stored at all, whatever it holds.
    bool HasValue(const QString& section, const QString& name) const;
    void WriteValue(const QString& section, const QString& name, const QString& value);
    qint32 ReadInt(const QString& section, const QString& name, qint32 defaultValue) const;
    void WriteInt(const QString& section, const QString& name, qint32 value);
    bool ReadFlag(const QString& section, const QString& name, bool defaultValue) const;
    void WriteFlag(const QString& section, const QString& name, bool value);
    void DeleteSection(const QString& section);

    // The same, for a value of the settings table. Those without a default of their own read the
    // table's default.
    QString ReadValue(Settings::Key key, const QString& defaultValue) const;
    QString ReadValue(Settings::Key key) const;
    bool HasValue(Settings::Key key) const;
    void WriteValue(Settings::Key key, const QString& value);
    qint32 ReadInt(Settings::Key key, qint32 defaultValue) const;
    qint32 ReadInt(Settings::Key key) const;
    void WriteInt(Settings::Key key, qint32 value);
    bool ReadFlag(Settings::Key key, bool defaultValue) const;
    bool ReadFlag(Settings::Key key) const;
    void WriteFlag(Settings::Key key, bool value);
    void DeleteSection(Settings::Section section);

    // True for the values the settings table marks as passwords: they are kept in protected form.
    static bool isProtected(const QString& section, const QString& name);

private:
    // True when the value is stored already, in the form this store would write it.
    bool holds(const QString& section, const QString& name, const QString& value) const;

    QString m_filePath;
    QString m_keyFile;
};
