#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace installer {

// One thing a deployment call did, or tried to do.
struct DeploymentStep
{
    enum class Action
    {
        StoreSettings,    // values written to the settings store
        CreateFolder,     // the installation folder
        CreateMapsFolder, // its Maps folder
        EnterFolder,      // made the process's current directory
        CopyProgram,      // the server manager, copied and made executable
        StartPictureCopy, // the copy of the map pictures, left running on its own
    };

    Action action;
    // The folder or file acted on.
    QString target;
    // What was copied, for the copy steps.
    QStringList sources;
    bool done = false;
    // Why it failed, when the reason is known.
    QString error;
};

// The steps of one call, in the order they were taken.
struct DeploymentResult
{
    QList<DeploymentStep> steps;
    // Set when a failed step ended the call: it is the last one, and nothing after it was tried.
    bool stopped = false;

    const DeploymentStep* step(DeploymentStep::Action action) const;
    bool did(DeploymentStep::Action action) const;
    const DeploymentStep* stoppedAt() const { return stopped && !steps.isEmpty() ? &steps.last() : nullptr; }
};

// What the installer does on the disk and in the settings store, kept apart from the window
// that reports it. The folders are taken as given, without normalisation; each call reports what
// it did and never shows anything.
class Deployment
{
public:
    Deployment(QString sourceDirectory, QString installationDirectory);

    const QString& sourceDirectory() const { return m_source; }
    const QString& installationDirectory() const { return m_installation; }
    QString mapsDirectory() const;

    // Setup step: remembers the installation and Maps folders.
    DeploymentResult rememberInstallation() const;
    // Setup step: creates the installation folder and its Maps folder. A folder that could not be
    // created (it exists already, or its parent is missing) is entered instead, which tells the
    // two apart.
    DeploymentResult createFolders() const;

    // Install step: remembers the Quake III Arena folder as typed.
    DeploymentResult rememberQuakeDirectory(const QString& quakeDirectory) const;
    // Install step: back to the folder the files come from, which a folder list may have left.
    DeploymentResult enterSourceDirectory() const;
    // Install step: the server manager replaces any earlier copy and is made executable.
    DeploymentResult installServerManager() const;
    // Install step: starts copying every picture of the source folder into the Maps folder and
    // does not wait for it; with no pictures nothing is started.
    DeploymentResult startPictureCopy() const;

    // Finish step: the values the server manager starts with.
    DeploymentResult writeFirstRunSettings() const;

private:
    QString m_source;
    QString m_installation;
};

} // namespace installer
