/*
 * Lists the mounted volumes as combo box items whose data holds each root path, and turns the
 * user's choice into driveChosen with that path.
 */
#include "installer/DriveSelector.h"

#include <QFileInfo>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <algorithm>

namespace installer {

DriveSelector::DriveSelector(QWidget* parent) : QComboBox(parent)
{
    // Clearing the list moves the index to -1, which is not reported.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            emit driveChosen(rootPathAt(index));
    });
}

QString DriveSelector::rootPathAt(int index) const
{
    return itemData(index).toString();
}

void DriveSelector::showVolumeOf(const QString& folder)
{
    // The blocker keeps clear() and the selection below from emitting currentIndexChanged, so a
    // refresh never sends driveChosen.
    const QSignalBlocker quiet(this);
    clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    std::sort(volumes.begin(), volumes.end(),
              [](const QStorageInfo& a, const QStorageInfo& b) { return a.rootPath() < b.rootPath(); });
    for (const QStorageInfo& volume : volumes) {
        // Files mounted on their own (a container's /etc/hosts) are no place to install to.
        if (!volume.isValid() || !volume.isReady() || !QFileInfo(volume.rootPath()).isDir())
            continue;
        // A volume whose display name equals its root shows the root alone; otherwise the label is
        // the root followed by the name in brackets.
        const QString label = volume.displayName() == volume.rootPath()
                                  ? volume.rootPath()
                                  : QStringLiteral("%1  [%2]").arg(volume.rootPath(), volume.displayName());
        addItem(icon, label, volume.rootPath());
    }
    const QString current = QStorageInfo(folder).rootPath();
    // When no listed root matches, findData gives -1 and nothing is selected.
    setCurrentIndex(findData(current));
}

} // namespace installer
