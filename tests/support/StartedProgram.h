#pragma once

#include "launch/ServerLaunch.h"
#include "shell/ProgramWindows.h"
#include "shell/TCmdLineForm.h"
#include "shell/TForm1.h"
#include "shell/TOpeningForm.h"
#include "shell/TPropForm.h"

#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <memory>

// The server manager's windows started as main() does, for tests that drive the whole program:
// records the splash window's progress and every text of the status line.
struct StartedProgram
{
    std::unique_ptr<ProgramWindows> windows;
    QList<int> progress;
    // Every text the status line showed: a late notice may replace the loaded message at once.
    QStringList statusTexts;

    // Without a probe, a first start looks for a game in the machine's usual places.
    explicit StartedProgram(std::unique_ptr<KnownGameProbe> probe = nullptr)
        : windows(std::make_unique<ProgramWindows>(std::move(probe)))
    {
        QObject::connect(windows->opening()->findChild<QProgressBar*>(), &QProgressBar::valueChanged,
                         [this](int value) { progress << value; });
        QObject::connect(windows->mainWindow()->findChild<QStatusBar*>(), &QStatusBar::messageChanged,
                         [this](const QString& text) { statusTexts << text; });
        windows->mainWindow()->show();
    }

    // Each stage sets the bar to a multiple of ten; between stages the value loader adds one per
    // tick. A busy machine merges late ticks, so tests compare the stages and only check the ticks'
    // step.
    QList<int> stages() const
    {
        QList<int> values;
        for (int value : progress) {
            if (value % 10 == 0)
                values << value;
        }
        return values;
    }

    bool ticksAddOne() const
    {
        for (qsizetype i = 1; i < progress.size(); ++i) {
            if (progress[i] % 10 != 0 && progress[i] != progress[i - 1] + 1)
                return false;
        }
        return true;
    }

    TForm1* main() const { return windows->mainWindow(); }

    template <typename T> T* find(const QString& name) const
    {
        for (QWidget* root :
             {static_cast<QWidget*>(windows->mainWindow()), static_cast<QWidget*>(windows->properties()),
              static_cast<QWidget*>(windows->commandLine())}) {
            if (T* found = root->findChild<T*>(name))
                return found;
        }
        return nullptr;
    }

    // Clicks Launch and waits until the server's start has an outcome.
    bool launchServer(int timeoutMs = 30000) const
    {
        main()->toolButton(QStringLiteral("ToolButton7"))->click();
        return QTest::qWaitFor([this] { return !windows->launch()->isStarting(); }, timeoutMs);
    }

    bool waitUntilLoaded(int timeoutMs = 5000) const
    {
        return QTest::qWaitFor(
            [this] { return statusTexts.contains(QLatin1String("Tarvo Loaded Successfully.")); }, timeoutMs);
    }
};
