/*
 * Checks the settings table against lookup and storage. Each entry's section and name form a place
 * that ignores case and appears only once, and find() returns that same entry. Integer and flag
 * defaults must parse. A value written through SettingsStore shows in clear text in the file
 * exactly when the entry is not protected, and it reads back unchanged either way.
 */
#include "settings/store/SettingsStore.h"
#include "settings/store/SettingsTable.h"
#include "widgets/IntegerText.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

class SettingsTableTest : public QObject
{
    Q_OBJECT
private slots:
    void everyEntryHasItsOwnPlaceAndAUsableDefault();
    void passwordsAreSealedOnDiskAndNothingElse_data();
    void passwordsAreSealedOnDiskAndNothingElse();
};

void SettingsTableTest::everyEntryHasItsOwnPlaceAndAUsableDefault()
{
    QSet<QString> places;
    for (const Settings::Entry& entry : Settings::table()) {
        const QString section = Settings::sectionName(entry.key);
        const QString name = Settings::name(entry.key);
        // Lower-casing makes places that differ only in case collide, so 'A/b' and 'a/B' count as
        // one duplicate.
        const QString place = (section + u'/' + name).toLower();
        QVERIFY2(!places.contains(place), qPrintable(place + QStringLiteral(" is in the table twice")));
        places.insert(place);
        // Comparing addresses proves find() returns the table's own entry, and the mixed casing
        // checks that lookup ignores case.
        QCOMPARE(Settings::find(section.toUpper(), name.toLower()), &entry);

        // An entry without a default has nothing to parse.
        if (!entry.defaultValue)
            continue;
        const QString defaultText = Settings::defaultText(entry.key);
        if (entry.kind == Settings::Kind::Integer)
            QVERIFY2(parseInteger(defaultText).has_value(), qPrintable(place));
        if (entry.kind == Settings::Kind::Flag)
            QVERIFY2(defaultText == QLatin1String("0") || defaultText == QLatin1String("1"),
                     qPrintable(place));
    }
    // An unknown name in a known section gives null, not some other entry.
    QCOMPARE(Settings::find(QStringLiteral("ServerSettings"), QStringLiteral("NoSuchValue")), nullptr);
}

void SettingsTableTest::passwordsAreSealedOnDiskAndNothingElse_data()
{
    QTest::addColumn<int>("key");
    // Each row is named section/name so a failure points at its entry.
    for (const Settings::Entry& entry : Settings::table())
        QTest::newRow(qPrintable(Settings::sectionName(entry.key) + u'/' + Settings::name(entry.key)))
            << int(entry.key);
}

void SettingsTableTest::passwordsAreSealedOnDiskAndNothingElse()
{
    QFETCH(int, key);
    const auto settingKey = Settings::Key(key);
    const Settings::Entry& entry = Settings::entry(settingKey);
    QTemporaryDir dir;
    // The settings file and the key file are both created in a fresh temporary directory, so every
    // row starts empty.
    SettingsStore store(dir.filePath(QStringLiteral("Trv.ini")), dir.filePath(QStringLiteral("key")));
    // Putting the name in the value gives each row its own string to search for.
    const QString value = QStringLiteral("clear %1").arg(Settings::name(settingKey));

    store.WriteValue(settingKey, value);
    QFile file(store.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The clear bytes must be found exactly when the entry is unprotected.
    QCOMPARE(file.readAll().contains(value.toUtf8()), !entry.isProtected);
    QCOMPARE(store.ReadValue(settingKey, QString()), value);
    // Names match without regard to case: a password is still opened, never shown sealed.
    QCOMPARE(store.ReadValue(Settings::sectionName(settingKey).toLower(),
                             Settings::name(settingKey).toUpper(), QString()),
             value);
}

QTEST_GUILESS_MAIN(SettingsTableTest)
#include "tst_settingstable.moc"
