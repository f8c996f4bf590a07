#include "MessageBoxWatcher.h"
#include "PageChecks.h"
#include "ShellFixture.h"
#include "TempSettings.h"

#include "console/ServerOutputWindow.h"
#include "lpb/TStatusForm.h"
#include "settings/store/SettingsStore.h"
#include "shell/TAboutForm.h"

#include <QTest>

// Every window of the server manager: each control can be named by assistive tools, and no caption
// is cut off with the default fonts.
class WindowChecksTest : public QObject
{
    Q_OBJECT
private slots:
    void everyWindow_data();
    void everyWindow();
};

void WindowChecksTest::everyWindow_data()
{
    QTest::addColumn<QString>("window");
    for (const char* name :
         {"main", "properties", "command line", "about", "status", "splash", "server output"})
        QTest::newRow(name) << name;
}

void WindowChecksTest::everyWindow()
{
    QFETCH(QString, window);
    TempSettings settings;
    SettingsStore().WriteValue("ProgramSettings", "InstallDir", "/opt/tarvo");
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    const QMap<QString, QWidget*> windows = {
        {"main", program.main()},
        {"properties", program.windows->properties()},
        {"command line", program.windows->commandLine()},
        {"about", program.windows->about()},
        {"status", program.windows->status()},
        {"splash", program.windows->opening()},
        {"server output", program.windows->serverOutput()},
    };
    QWidget* shown = windows.value(window);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    const QStringList unnamed = controlsWithoutAccessibleName(shown);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    const QStringList clipped = clippedCaptions(shown);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(", ")));
}

QTEST_MAIN(WindowChecksTest)
#include "tst_windowchecks.moc"
