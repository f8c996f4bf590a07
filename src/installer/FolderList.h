#pragma once

#include <QListWidget>

namespace installer {

// A folder list: the folders from the root down to the open folder, then the folders inside it.
// Activating an entry (double click or Enter) opens that folder and reports its full path.
class FolderList : public QListWidget
{
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);

    QString directory() const { return m_directory; }
    // Opens the folder; reports directoryChanged when it differs from the open one.
    void setDirectory(const QString& path);
    // The full path of an entry.
    static QString pathOf(const QListWidgetItem* item);

signals:
    void directoryChanged(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill();

    QString m_directory;
};

} // namespace installer
