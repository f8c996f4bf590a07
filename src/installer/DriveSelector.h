#pragma once

#include <QComboBox>

namespace installer {

// The machine's mounted volumes; choosing one reports its root folder.
class DriveSelector : public QComboBox
{
    Q_OBJECT
public:
    explicit DriveSelector(QWidget* parent = nullptr);

    // Lists the volumes again and selects the one holding the folder, without reporting it.
    void showVolumeOf(const QString& folder);
    QString rootPathAt(int index) const;

signals:
    void driveChosen(const QString& rootPath);
};

} // namespace installer
