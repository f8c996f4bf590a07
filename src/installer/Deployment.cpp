/*
 * Carries out the installer's disk and settings work as separate calls, each returning the steps
 * it took, in order, as a DeploymentResult. Settings writes share one helper that opens a store,
 * runs the writes and turns a thrown error into a failed step that stops the call. createFolders
 * and enterSourceDirectory change the process's current directory, which later relative paths and
 * the picture copy's working folder depend on.
 */
#include "installer/Deployment.h"

#include "installer/FirstRunSettings.h"
#include "platform/ChildProcess.h"
#include "platform/CurrentDirectory.h"
#include "platform/FileCopy.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/StoreError.h"

#include <QDir>
#include <exception>
#include <utility>

namespace installer {

namespace {
using Action = DeploymentStep::Action;

// Runs the writes against one store; a failure ends the call with the store's own message.
template <typename Writes> DeploymentResult storeSettings(Writes&& writes)
{
    // The step starts not done and with no target; if opening the store throws, the target stays
    // empty and only the error is filled.
    DeploymentResult result;
    DeploymentStep step{Action::StoreSettings, {}, {}, false, {}};
    try {
        SettingsStore store;
        step.target = store.filePath();
        writes(store);
        step.done = true;
    } catch (const StoreError& error) {
        // StoreError is matched before std::exception so its own text is kept; exceptions of any
        // other type are not caught here and leave the call.
        step.error = error.text();
    } catch (const std::exception& error) {
        step.error = QString::fromStdString(error.what());
    }
    // A store call makes exactly one step, so a failure is both its last step and the stop.
    result.stopped = !step.done;
    result.steps << step;
    return result;
}
} // namespace

// Returns the first step with that action, or null; the pointer points into steps, so it is only
// good while this result lives unchanged.
const DeploymentStep* DeploymentResult::step(DeploymentStep::Action action) const
{
    for (const DeploymentStep& each : steps) {
        if (each.action == action)
            return &each;
    }
    return nullptr;
}

bool DeploymentResult::did(DeploymentStep::Action action) const
{
    const DeploymentStep* found = step(action);
    return found && found->done;
}

Deployment::Deployment(QString sourceDirectory, QString installationDirectory)
    : m_source(std::move(sourceDirectory)), m_installation(std::move(installationDirectory))
{}

QString Deployment::mapsDirectory() const
{
    return m_installation + QStringLiteral("/Maps");
}

DeploymentResult Deployment::rememberInstallation() const
{
    return storeSettings([this](SettingsStore& store) {
        store.WriteValue(Settings::InstallDir, m_installation);
        store.WriteValue(Settings::MapsDir, mapsDirectory());
    });
}

DeploymentResult Deployment::createFolders() const
{
    DeploymentResult result;
    // Relative names are taken from the current directory, as typed.
    QDir here;
    // The installation folder is made first because the Maps folder lives inside it; Maps is still
    // tried when this fails, e.g. when the installation folder already exists.
    const bool created = here.mkdir(m_installation);
    result.steps << DeploymentStep{Action::CreateFolder, m_installation, {}, created, {}};
    result.steps << DeploymentStep{
        Action::CreateMapsFolder, mapsDirectory(), {}, here.mkdir(mapsDirectory()), {}};
    // Entering a folder that could not be made tells an existing one (entered) from one whose
    // parent is missing (not entered, with the reason). This call never sets stopped.
    if (!created) {
        DeploymentStep enter{Action::EnterFolder, m_installation, {}, false, {}};
        enter.done = CurrentDirectory::change(m_installation, &enter.error);
        result.steps << enter;
    }
    return result;
}

DeploymentResult Deployment::rememberQuakeDirectory(const QString& quakeDirectory) const
{
    return storeSettings([&](SettingsStore& store) { store.WriteValue(Settings::QuakeDir, quakeDirectory); });
}

DeploymentResult Deployment::enterSourceDirectory() const
{
    DeploymentStep enter{Action::EnterFolder, m_source, {}, false, {}};
    enter.done = CurrentDirectory::change(m_source, &enter.error);
    return DeploymentResult{{enter}, !enter.done};
}

// The server manager is the point of the installation, so a failed copy ends the step.
DeploymentResult Deployment::installServerManager() const
{
    const QString source = m_source + QStringLiteral("/data00.vrk");
    DeploymentStep copy{
        Action::CopyProgram, m_installation + QStringLiteral("/TarvoSrv"), {source}, false, {}};
    // With &&, the file is made executable only after a successful copy.
    copy.done =
        FileCopy::copyReplacing(source, copy.target, &copy.error) && FileCopy::makeExecutable(copy.target);
    if (!copy.done && copy.error.isEmpty())
        copy.error = QStringLiteral("%1: cannot make it executable").arg(copy.target);
    return DeploymentResult{{copy}, !copy.done};
}

DeploymentResult Deployment::startPictureCopy() const
{
    const QDir source(m_source);
    // The step starts done, so with no .bmp files nothing is started and it still counts as done.
    DeploymentStep copy{Action::StartPictureCopy, mapsDirectory(), {}, true, {}};
    for (const QString& name : source.entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name))
        copy.sources << source.absoluteFilePath(name);
    if (!copy.sources.isEmpty()) {
        // -t names the target folder ahead of the files, and "--" ends cp's options so a picture
        // name starting with '-' is read as a file.
        const QStringList arguments =
            QStringList{QStringLiteral("-t"), mapsDirectory(), QStringLiteral("--")} + copy.sources;
        copy.done = ChildProcess::startAndPeek(QStringLiteral("cp"), arguments, QDir::currentPath()) >= 0;
        if (!copy.done)
            copy.error = QStringLiteral("cp could not be started");
    }
    // The copy is not waited for and never stops the call; a failed start only marks the step not
    // done.
    return DeploymentResult{{copy}, false};
}

DeploymentResult Deployment::writeFirstRunSettings() const
{
    return storeSettings([this](SettingsStore& store) { FirstRunSettings::write(store, m_installation); });
}

} // namespace installer
