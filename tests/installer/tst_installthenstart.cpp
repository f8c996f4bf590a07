/*
 * Runs the installer wizard for a temporary user against a prepared Quake folder, then starts the
 * server manager and checks that its first start shows the installed paths and defaults. The
 * wizard and its message box watcher live in an inner block, so both are gone before the program
 * starts. The test then reads the progress stages, the timer tick, the form fields and the
 * settings store.
 */
#include "InstallerFixture.h"
#include "MessageBoxWatcher.h"
#include "NamedControl.h"
#include "StartedProgram.h"

#include "settings/store/SettingsStore.h"
#include "widgets/SpinField.h"

#include <QLineEdit>
#include <QPushButton>

// The server manager's first start reads what the wizard wrote.
class InstallThenStartTest : public QObject
{
    Q_OBJECT
private slots:
    void serverManagerStartsWithTheInstalledValues();
};

void InstallThenStartTest::serverManagerStartsWithTheInstalledValues()
{
    TempUser user;
    const QString quake = user.home + "/quake3";
    // A Quake folder with a baseq3 subfolder. It is typed into Edit2 below as the game folder.
    QVERIFY(QDir().mkpath(quake + "/baseq3"));
    {
        MessageBoxWatcher boxes;
        installer::TForm1 wizard(user.source);
        wizard.setFolderOpener([](const QString&) { return true; });
        wizard.show();
        click(control<QPushButton>(&wizard, QStringLiteral("Button5")));
        click(control<QPushButton>(&wizard, QStringLiteral("Button1")));
        control<QLineEdit>(&wizard, QStringLiteral("Edit2"))->setText(quake);
        click(control<QPushButton>(&wizard, QStringLiteral("Button4")));
        // Waits until the installation's Maps folder holds the counted entries, so the copy is
        // done before the next button is clicked.
        QVERIFY(QTest::qWaitFor([&] { return QDir(user.installDir() + "/Maps").count() == 2u + 3u; }));
        click(control<QPushButton>(&wizard, QStringLiteral("Button6")));
        // Exactly one message box appears over the whole run of the wizard.
        QCOMPARE(boxes.texts().size(), 1);
    }

    MessageBoxWatcher boxes;
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    // The first start after an installation initialises instead of loading the Startup page,
    // so the progress bar never passes 20.
    QCOMPARE(program.stages(), (QList<int>{10, 40, 60, 80, 100}));
    QVERIFY(program.ticksAddOne());
    QCOMPARE(boxes.texts(), QStringList{});
    QCOMPARE(program.find<QLineEdit>("Q3Maps")->text(), user.installDir() + "/Maps");
    QCOMPARE(program.find<QLineEdit>("Q3DirEdit")->text(), quake);
    QCOMPARE(program.find<QLineEdit>("ServerNameEdit")->text(), QString("Tarvo - Beastly Server"));
    QCOMPARE(program.find<SpinField>("memtouse")->value(), 56);
    // The first start leaves RestoreFlags unwritten, so the read returns its default.
    QCOMPARE(SettingsStore().ReadValue("General", "RestoreFlags", "absent"), QString("absent"));
}

QTEST_MAIN(InstallThenStartTest)
#include "tst_installthenstart.moc"
