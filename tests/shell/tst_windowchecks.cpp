#include "MessageBoxWatcher.h"
#include "PageChecks.h"
#include "StartedProgram.h"
#include "TempSettings.h"

#include "console/ServerOutputWindow.h"
#include "installer/InstallerWindow.h"
#include "lpb/TStatusForm.h"
#include "settings/store/SettingsStore.h"
#include "shell/TAboutForm.h"
#include "widgets/MessageBoxes.h"

#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {
// Labels that may guess their format from their text, or are rich text though not built so.
QStringList labelsNotPlain(QWidget* window, const QStringList& richOnPurpose)
{
    QStringList found;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        const Qt::TextFormat format = label->textFormat();
        if (format == Qt::AutoText ||
            (format == Qt::RichText && !richOnPurpose.contains(label->objectName())) ||
            format == Qt::MarkdownText)
            found << label->objectName() + QStringLiteral(" (") + label->text() + QLatin1Char(')');
    }
    return found;
}
} // namespace

// Every window of the server manager and of the installer: each control can be named by assistive
// tools, the window presents itself as one, no caption is cut off with the default fonts, and no
// label guesses rich text from what it shows.
class WindowChecksTest : public QObject
{
    Q_OBJECT
private slots:
    void everyWindow_data();
    void everyWindow();
    void messageBoxesShowPlainText();
};

void WindowChecksTest::everyWindow_data()
{
    QTest::addColumn<QString>("window");
    for (const char* name :
         {"main", "properties", "command line", "about", "status", "splash", "installer", "server output"})
        QTest::newRow(name) << name;
}

void WindowChecksTest::everyWindow()
{
    QFETCH(QString, window);
    TempSettings settings;
    SettingsStore().WriteValue("ProgramSettings", "InstallDir", "/opt/tarvo");
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    installer::TForm1 installerWindow(QDir::currentPath());
    const QMap<QString, QWidget*> windows = {
        {"main", program.main()},
        {"properties", program.windows->properties()},
        {"command line", program.windows->commandLine()},
        {"about", program.windows->about()},
        {"status", program.windows->status()},
        {"splash", program.windows->opening()},
        {"installer", &installerWindow},
        {"server output", program.windows->serverOutput()},
    };
    QWidget* shown = windows.value(window);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    const QStringList unnamed = controlsWithoutAccessibleName(shown);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    const QStringList clipped = clippedCaptions(shown);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(", ")));

    QAccessibleInterface* presented = QAccessible::queryAccessibleInterface(shown);
    QVERIFY(presented);
    const QAccessible::Role role = presented->role();
    QVERIFY2(role == QAccessible::Window || role == QAccessible::Dialog, qPrintable(QString::number(role)));
    QCOMPARE(presented->text(QAccessible::Name), shown->windowTitle());

    // The About dialog's lines are built as rich text from fixed words on purpose.
    const QStringList richOnPurpose =
        window == QLatin1String("about")
            ? QStringList{"CreditLabel", "RightsLabel", "Label7", "InGameLabel", "MailLabel"}
            : QStringList{};
    const QStringList guessing = labelsNotPlain(shown, richOnPurpose);
    QVERIFY2(guessing.isEmpty(), qPrintable(guessing.join(", ")));
}

// Message boxes carry folder names and stored values.
void WindowChecksTest::messageBoxesShowPlainText()
{
    const QString text = "Cannot list <img src=/dev/zero> &amp; <b>x</b>";
    QList<Qt::TextFormat> formats;
    QStringList shownTexts;
    QTimer close;
    close.setInterval(5);
    QObject::connect(&close, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box && box->isVisible()) {
                formats << box->textFormat();
                shownTexts << box->text();
                box->done(QMessageBox::Ok);
            }
        }
    });
    close.start();
    MessageBoxes::showMessage(nullptr, text);
    MessageBoxes::showError(nullptr, text);
    QCOMPARE(formats, (QList<Qt::TextFormat>{Qt::PlainText, Qt::PlainText}));
    QCOMPARE(shownTexts, (QStringList{text, text}));
}

QTEST_MAIN(WindowChecksTest)
#include "tst_windowchecks.moc"
