/*
 * Runs the map rotation page: a list of offered maps and the rotation the user builds from it. The
 * offered list holds the form's stock entries followed by the maps read from the game's data. Each
 * edit of the rotation is written to the settings store at once as a joined list, and loadFrom
 * fills the rotation back. Pressing on an offered map shows its picture, from the maps folder or
 * else a levelshot inside a pk3 archive, and a timer reads it again while the button is held.
 * Export writes the rotation through a save dialog in the chosen format and may copy the lines
 * into the script buffer.
 */
#include "launch/MapRotationPage.h"
#include "ui_MapRotationPage.h"

#include "launch/core/MapListExport.h"
#include "launch/core/TextFileEncoding.h"
#include "platform/GameImage.h"
#include "platform/Pk3Archive.h"
#include "settings/ScriptText.h"
#include "settings/StoreWrite.h"
#include "settings/store/ListCodec.h"
#include "settings/store/SettingReads.h"
#include "widgets/LoadInto.h"
#include "widgets/MessageBoxes.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace {

// Shown in the status line when the timed refresh finds no picture, instead of a message box that
// would come up every tick.
const QString kMapsDirectoryHint =
    QStringLiteral("Specify your Maps directory under Settings | Properties, to view maps");

// The entry that carries the keyboard focus; the first one when none is selected. Qt keeps a
// current entry after a deselect or a removal, which the user no longer sees as focused.
QListWidgetItem* focusedEntry(const QListWidget* list)
{
    if (list->selectedItems().isEmpty() || !list->currentItem())
        return list->item(0);
    return list->currentItem();
}

QStringList entryTexts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// The picture at path, or a null image and the reason it could not be read.
QImage readPicture(const QString& path, QString* error)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    // The reason is filled only on failure; callers that do not need it pass null.
    if (image.isNull() && error)
        *error = reader.errorString();
    return image;
}

} // namespace

MapRotationPage::MapRotationPage(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::MapRotationPage>()), m_previewTimer(new QTimer(this)),
      m_addMapDialog(new QFileDialog(this)), m_exportDialog(new QFileDialog(this))
{
    m_ui->setupUi(this);
    // Taken from the form before setGameMaps refills the list, so the stock maps stay first and
    // SpeedButton1 can still add exactly them.
    m_stockMaps = entryTexts(m_ui->MapsListBox);

    m_previewTimer->setObjectName(QStringLiteral("MapPreviewTimer"));
    // While the mouse is held on a map, the preview is read again every half second.
    m_previewTimer->setInterval(500);

    // Map files often have no extension here, so "all files" means every file.
    m_addMapDialog->setObjectName(QStringLiteral("AddMapDialog"));
    m_addMapDialog->setWindowTitle(QStringLiteral("Add Custom Map..."));
    m_addMapDialog->setOption(QFileDialog::DontUseNativeDialog);
    m_addMapDialog->setNameFilter(QStringLiteral("All Files (*)"));
    m_addMapDialog->setFileMode(QFileDialog::ExistingFile);
    m_addMapDialog->setAcceptMode(QFileDialog::AcceptOpen);
    m_addMapDialog->setWindowModality(Qt::ApplicationModal);

    // An existing file is replaced without a question, and the dialog keeps the type last chosen.
    m_exportDialog->setObjectName(QStringLiteral("SaveMapList1"));
    m_exportDialog->setWindowTitle(QStringLiteral("Export Map List As..."));
    m_exportDialog->setOption(QFileDialog::DontUseNativeDialog);
    m_exportDialog->setOption(QFileDialog::DontConfirmOverwrite);
    m_exportDialog->setAcceptMode(QFileDialog::AcceptSave);
    m_exportDialog->setNameFilters({QStringLiteral("Quake 3 Config (*.cfg)"),
                                    QStringLiteral("Tarvo Map List File (*.tml)"),
                                    QStringLiteral("All Files (*)")});
    // Starts with the suffix for the first filter's type; SaveMapList1TypeChange keeps it in step
    // with the filter the user picks.
    m_exportDialog->setDefaultSuffix(MapListDefaultSuffix(MapListFileType::QuakeConfig));
    m_exportDialog->setWindowModality(Qt::ApplicationModal);

    connect(m_ui->SpeedButton2, &QPushButton::clicked, this, &MapRotationPage::SpeedButton2Click);
    connect(m_ui->SpeedButton1, &QPushButton::clicked, this, &MapRotationPage::SpeedButton1Click);
    connect(m_ui->SpeedButton3, &QPushButton::clicked, this, &MapRotationPage::SpeedButton3Click);
    connect(m_ui->SpeedButton4, &QPushButton::clicked, this, &MapRotationPage::SpeedButton4Click);
    connect(m_ui->Button5, &QPushButton::clicked, this, &MapRotationPage::Button5Click);
    // Return in the edit clicks Button5, so typing a name and pressing Return adds it the same
    // way.
    connect(m_ui->CustMapAddEdit, &QLineEdit::returnPressed, m_ui->Button5, &QPushButton::click);
    connect(m_ui->SpeedButton5, &QPushButton::clicked, this, &MapRotationPage::SpeedButton5Click);
    // open() does not block; the chosen file arrives through accepted.
    connect(m_addMapDialog, &QFileDialog::accepted, this, &MapRotationPage::AddMapDialogAccepted);
    connect(m_ui->Button6, &QPushButton::clicked, this, &MapRotationPage::Button6Click);
    connect(m_ui->Button7, &QPushButton::clicked, this, &MapRotationPage::Button7Click);
    connect(m_ui->MapsListBox, &MapPickList::mousePressed, this, &MapRotationPage::MapsListBoxMouseDown);
    connect(m_ui->MapsListBox, &MapPickList::mouseReleased, this, &MapRotationPage::MapsListBoxMouseUp);
    connect(m_ui->MapsListBox, &MapPickList::focusLeft, this, &MapRotationPage::MapsListBoxExit);
    connect(m_previewTimer, &QTimer::timeout, this, &MapRotationPage::MapPreviewTimerTimer);
    connect(m_ui->MapListButton, &QPushButton::clicked, this, &MapRotationPage::MapListButtonClick);
    connect(m_exportDialog, &QFileDialog::filterSelected, this, &MapRotationPage::SaveMapList1TypeChange);
    connect(m_exportDialog, &QFileDialog::accepted, this, &MapRotationPage::SaveMapList1Accepted);
}

MapRotationPage::~MapRotationPage() = default;

void MapRotationPage::setPreviewSource(std::function<QString()> mapsDirectory, std::function<bool()> enabled)
{
    m_mapsDirectory = std::move(mapsDirectory);
    m_previewEnabled = std::move(enabled);
}

void MapRotationPage::setStartMapReset(std::function<void()> reset)
{
    m_resetStartMap = std::move(reset);
}

void MapRotationPage::setScriptBuffer(QPlainTextEdit* buffer)
{
    m_scriptBuffer = buffer;
}

QStringList MapRotationPage::rotation() const
{
    return entryTexts(m_ui->RotateMapListBox);
}

void MapRotationPage::saveRotation()
{
    // The whole rotation is written each time, not only the change.
    writeStore(this,
               [&](SettingsStore& store) { store.WriteValue(Settings::MapRotation, JoinList(rotation())); });
}

void MapRotationPage::SpeedButton2Click()
{
    if (m_resetStartMap)
        m_resetStartMap();
    for (int row = 0; row < m_ui->MapsListBox->count(); ++row) {
        const QListWidgetItem* map = m_ui->MapsListBox->item(row);
        // Selected maps are added in list order, whatever order they were picked in; maps already
        // in the rotation are added again.
        if (map->isSelected())
            m_ui->RotateMapListBox->addItem(map->text());
    }
    saveRotation();
}

void MapRotationPage::setGameMaps(const GameMaps& maps)
{
    m_gameMaps = maps;
    // The cached levelshot comes from the previous reading's archives, so it is dropped.
    m_levelshotMap.clear();
    m_levelshot = QImage();

    QStringList offered = m_stockMaps;
    QSet<QString> known;
    // Compared without case: with a stock "q3dm17" and a read "Q3DM17", the map is offered once,
    // in the stock spelling.
    for (const QString& map : m_stockMaps)
        known.insert(map.toLower());
    for (const QString& map : maps.names) {
        if (!known.contains(map.toLower()))
            offered << map;
    }
    QListWidget* list = m_ui->MapsListBox;
    // An unchanged list is left alone, so the selection and scroll position stay as they are.
    if (offered == entryTexts(list))
        return;
    // The user's picks survive a new reading wherever the maps are still offered.
    QSet<QString> selected;
    for (const QListWidgetItem* item : list->selectedItems())
        selected.insert(item->text());
    const QString current = list->currentItem() ? list->currentItem()->text() : QString();
    list->clear();
    list->addItems(offered);
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        if (item->text() == current)
            list->setCurrentItem(item, QItemSelectionModel::NoUpdate);
        item->setSelected(selected.contains(item->text()));
    }
}

void MapRotationPage::SpeedButton1Click()
{
    // The stock maps only: the maps of the game's data are added by choice.
    m_ui->RotateMapListBox->addItems(m_stockMaps);
    saveRotation();
}

void MapRotationPage::SpeedButton3Click()
{
    // From the end, so the rows still to visit keep their places.
    for (int row = m_ui->RotateMapListBox->count() - 1; row >= 0; --row) {
        if (m_ui->RotateMapListBox->item(row)->isSelected())
            delete m_ui->RotateMapListBox->takeItem(row);
    }
    saveRotation();
}

void MapRotationPage::SpeedButton4Click()
{
    m_ui->RotateMapListBox->clear();
    saveRotation();
}

void MapRotationPage::Button5Click()
{
    const QString map = m_ui->CustMapAddEdit->text();
    if (map.isEmpty())
        return;
    // An empty reason means the name can go into the script; otherwise the reason completes the
    // sentence below.
    const QString problem = UnwritableReason(map);
    if (!problem.isEmpty()) {
        MessageBoxes::showMessage(this,
                                  QStringLiteral("The map name \"%1\" %2, which the server script cannot "
                                                 "hold. Nothing was added.")
                                      .arg(VisibleText(map), problem));
        return;
    }
    // Taken exactly as typed, without trimming.
    m_ui->RotateMapListBox->addItem(map);
    // Saved like every other edit, so an entry added just before closing is not lost.
    saveRotation();
}

void MapRotationPage::SpeedButton5Click()
{
    m_addMapDialog->open();
}

void MapRotationPage::AddMapDialogAccepted()
{
    const QStringList chosen = m_addMapDialog->selectedFiles();
    if (chosen.isEmpty())
        return;
    // The full path goes into the rotation and so into the script: only plain names are taken.
    const QString path = chosen.first();
    // Every part of the path must pass IsPlainName: "/home/u/maps/dm1" checks "home", "u", "maps"
    // and "dm1"; one failing part refuses the file.
    const QStringList names = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (names.isEmpty() || !std::all_of(names.begin(), names.end(), IsPlainName)) {
        MessageBoxes::showMessage(this,
                                  QStringLiteral("The map file \"%1\" cannot be added: the names in its "
                                                 "path may hold only letters, digits and _ - . +")
                                      .arg(VisibleText(path)));
        return;
    }
    // Only fills the edit; the entry is added when Button5 is clicked.
    m_ui->CustMapAddEdit->setText(path);
}

void MapRotationPage::Button6Click()
{
    moveFocusedEntry(-1);
}

void MapRotationPage::Button7Click()
{
    moveFocusedEntry(1);
}

void MapRotationPage::moveFocusedEntry(int step)
{
    QListWidget* list = m_ui->RotateMapListBox;
    QListWidgetItem* entry = focusedEntry(list);
    const int from = entry ? list->row(entry) : -1;
    // With the first row focused and step -1, the target is -1, so nothing moves, but the rotation
    // is still saved.
    const int to = from + step;
    if (entry && to >= 0 && to < list->count()) {
        // The neighbour keeps its selection; the moved entry ends up focused and selected.
        list->takeItem(from);
        // takeItem hands the item back to this code without deleting it, so the same item is put
        // in again at the new row.
        list->insertItem(to, entry);
        list->setFocus();
        // Select adds the entry to the selection without clearing the other selected rows.
        list->setCurrentItem(entry, QItemSelectionModel::Select);
    }
    saveRotation();
}

bool MapRotationPage::previewEnabled() const
{
    // False when no callback was set, which turns previews off.
    return m_previewEnabled && m_previewEnabled();
}

QString MapRotationPage::focusedMap() const
{
    const QListWidgetItem* map = focusedEntry(m_ui->MapsListBox);
    return map ? map->text() : QString();
}

QString MapRotationPage::picturePath() const
{
    const QString directory = m_mapsDirectory ? m_mapsDirectory() : QString();
    // A maps directory "/maps" and map "q3dm1" give "/maps/q3dm1.bmp"; without a directory the
    // path is "/q3dm1.bmp".
    return directory + QLatin1Char('/') + focusedMap() + QStringLiteral(".bmp");
}

QImage MapRotationPage::readLevelshot(const QString& map)
{
    // Only one map's levelshot is kept, keyed by the name as given; repeated ticks on the same map
    // do not read the archive again.
    if (map == m_levelshotMap)
        return m_levelshot;
    // Levelshots are keyed in lower case, so the lookup lowers the name.
    const auto found = m_gameMaps.levelshots.constFind(map.toLower());
    if (found == m_gameMaps.levelshots.constEnd())
        return {};
    const QByteArray bytes = Pk3Archive::readEntry(found->archive, found->entry, nullptr);
    // Cached whatever DecodeGameImage returns, so a levelshot that does not decode is not read
    // again until setGameMaps clears the cache.
    m_levelshotMap = map;
    m_levelshot = DecodeGameImage(bytes, QFileInfo(found->entry).suffix());
    return m_levelshot;
}

// The maps folder's picture when there is one, else the map's picture in the game's data.
QImage MapRotationPage::readPreview(QString* error)
{
    const QImage picture = readPicture(picturePath(), error);
    // When the maps-folder picture fails, the error keeps its reason even if the levelshot is then
    // found.
    return picture.isNull() ? readLevelshot(focusedMap()) : picture;
}

void MapRotationPage::MapsListBoxMouseDown()
{
    if (!previewEnabled())
        return;
    // Kept for the message, which names the maps-folder picture even when the levelshot was also
    // tried.
    const QString path = picturePath();
    QString error;
    const QImage picture = readPreview(&error);
    if (picture.isNull()) {
        MessageBoxes::showError(this,
                                QStringLiteral("Cannot load the map picture \"%1\": %2").arg(path, error));
        return;
    }
    m_ui->MapImage->setPixmap(QPixmap::fromImage(picture));
    m_ui->MapImage->raise();
    m_ui->MapImage->show();
    // Restarted on each press, so the first refresh comes half a second after this reading.
    m_previewTimer->start();
}

void MapRotationPage::MapsListBoxMouseUp()
{
    m_ui->MapImage->hide();
    m_previewTimer->stop();
}

void MapRotationPage::MapsListBoxExit()
{
    m_ui->MapImage->hide();
}

void MapRotationPage::MapPreviewTimerTimer()
{
    if (!previewEnabled())
        return;
    const QImage picture = readPreview(nullptr);
    if (picture.isNull()) {
        // The picture is cleared rather than left showing the previous map.
        emit statusMessage(kMapsDirectoryHint);
        m_ui->MapImage->setPixmap(QPixmap());
        return;
    }
    m_ui->MapImage->setPixmap(QPixmap::fromImage(picture));
}

int MapRotationPage::exportFileType() const
{
    // The position counts from 1 in the order of the filters above: 1 is the config, 2 the map
    // list file, 3 all files. A filter not in the list gives 0.
    return static_cast<int>(m_exportDialog->nameFilters().indexOf(m_exportDialog->selectedNameFilter())) + 1;
}

void MapRotationPage::MapListButtonClick()
{
    if (m_scriptBuffer)
        m_scriptBuffer->setPlainText(MapConfigHeaderLines().join(QLatin1Char('\n')));
    m_exportDialog->open();
}

void MapRotationPage::SaveMapList1TypeChange(const QString& filter)
{
    const int position = static_cast<int>(m_exportDialog->nameFilters().indexOf(filter)) + 1;
    // Uses the same 1-based numbering as exportFileType.
    m_exportDialog->setDefaultSuffix(MapListDefaultSuffix(MapListFileTypeAt(position)));
}

void MapRotationPage::SaveMapList1Accepted()
{
    const QStringList chosen = m_exportDialog->selectedFiles();
    if (chosen.isEmpty())
        return;
    const MapListFileType type = MapListFileTypeAt(exportFileType());
    // Every problem is collected and shown together, and nothing is written while any remains.
    const QList<SettingProblem> problems = MapListExportProblems(type, rotation());
    if (!problems.isEmpty()) {
        QStringList sentences;
        for (const SettingProblem& problem : problems)
            sentences << DescribeProblem(problem);
        MessageBoxes::showError(this,
                                sentences.join(QLatin1Char('\n')) +
                                    QStringLiteral("\nNothing was saved to \"%1\".").arg(chosen.first()));
        return;
    }
    const QStringList lines = MapListExportLines(type, rotation());
    // A Tarvo map list file is written to disk only; the other types are also copied into the
    // script buffer.
    if (type != MapListFileType::MapList && m_scriptBuffer)
        m_scriptBuffer->setPlainText(lines.join(QLatin1Char('\n')));

    const QString path = chosen.first();
    const QByteArray bytes = EncodeTextFile(lines);
    QSaveFile file(path);
    // QSaveFile writes to a separate file and puts it in place only on commit, so a failed or
    // short write leaves any existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        MessageBoxes::showError(
            this, QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
}

void MapRotationPage::loadFrom(SettingReads& reads)
{
    reads.value([&](const SettingsStore& store) {
        // The stored value is split back into entries with SplitList, the counterpart of the
        // JoinList in saveRotation.
        LoadInto::listItems(m_ui->RotateMapListBox, SplitList(store.ReadValue(Settings::MapRotation)));
    });
}
