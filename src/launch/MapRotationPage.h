#pragma once

#include "platform/GameMapScan.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class MapRotationPage;
}
class QFileDialog;
class QListWidget;
class QPlainTextEdit;
class SettingReads;
class QTimer;

// The "Map Rotation" page: the stock maps to choose from and the ordered rotation the server
// cycles through. Every edit of the rotation is written to the settings store at once.
class MapRotationPage : public QWidget
{
    Q_OBJECT
public:
    explicit MapRotationPage(QWidget* parent = nullptr);
    ~MapRotationPage() override;

    QTimer* previewTimer() const { return m_previewTimer; }
    QFileDialog* addMapDialog() const { return m_addMapDialog; }
    QFileDialog* exportDialog() const { return m_exportDialog; }

    // Where the map pictures are and whether they are shown; read at each use, as the user may
    // change them at any time. Without a source no picture is shown.
    void setPreviewSource(std::function<QString()> mapsDirectory, std::function<bool()> enabled);
    // Called by "->" before it adds: the launch should then write the map cycle.
    void setStartMapReset(std::function<void()> reset);
    // The hidden text buffer in which the export assembles the file.
    void setScriptBuffer(QPlainTextEdit* buffer);

    QStringList rotation() const;

    // Loading: the stored rotation replaces the list.
    void loadFrom(SettingReads& reads);

public slots:
    // The maps found in the game's data: those the list lacks are offered after the stock maps,
    // and their pictures stand in for missing ones in the maps folder.
    void setGameMaps(const GameMaps& maps);

signals:
    // A text for the main window's status line.
    void statusMessage(const QString& text);

private slots:
    void SpeedButton2Click();
    void SpeedButton1Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void Button5Click();
    void SpeedButton5Click();
    void AddMapDialogAccepted();
    void Button6Click();
    void Button7Click();
    void MapsListBoxMouseDown();
    void MapsListBoxMouseUp();
    void MapsListBoxExit();
    void MapPreviewTimerTimer();
    void MapListButtonClick();
    void SaveMapList1TypeChange(const QString& filter);
    void SaveMapList1Accepted();

private:
    void moveFocusedEntry(int step);
    void saveRotation();
    QString picturePath() const;
    QString focusedMap() const;
    QImage readPreview(QString* error);
    QImage readLevelshot(const QString& map);
    bool previewEnabled() const;
    int exportFileType() const;

    std::unique_ptr<Ui::MapRotationPage> m_ui;
    QTimer* m_previewTimer;
    QFileDialog* m_addMapDialog;
    QFileDialog* m_exportDialog;
    std::function<QString()> m_mapsDirectory;
    std::function<bool()> m_previewEnabled;
    std::function<void()> m_resetStartMap;
    QPlainTextEdit* m_scriptBuffer = nullptr;
    QStringList m_stockMaps;
    GameMaps m_gameMaps;
    // The picture last read from an archive: the preview reads it again every half second.
    QString m_levelshotMap;
    QImage m_levelshot;
};
