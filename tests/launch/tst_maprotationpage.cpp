/*
 * Tests the Map Rotation page: its controls, editing the rotation list, the map preview, browsing
 * for a custom map, exporting the rotation, the game directory choices and the maps read from game
 * data. Most tests use Page, which puts the page and a script buffer in a shown window over fresh
 * settings and a picture folder of its own. Others start the whole program through Program to see
 * the page working with the Properties fields and the stored settings. The helpers click rows as a
 * user would, write pictures and archives, and read stored values, with <absent> returned for a
 * value never written.
 */
#include "ListTexts.h"
#include "NamedControl.h"
#include "launch/MapPickList.h"
#include "launch/MapRotationPage.h"

#include "../support/MadeArchive.h"
#include "../support/MessageBoxWatcher.h"
#include "../support/PageChecks.h"
#include "../support/TempSettings.h"
#include "StartedProgram.h"
#include "platform/GameMapScan.h"
#include "settings/store/ListCodec.h"
#include "settings/store/SettingsStore.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kAbsent = QStringLiteral("<absent>");

// The stored rotation, or kAbsent when no save has happened since the settings were made.
QString storedRotation()
{
    return SettingsStore().ReadValue(QStringLiteral("MapSettings"), QStringLiteral("MapRotation"), kAbsent);
}

QPoint rowCenter(QListWidget* list, int row)
{
    // Scrolls first, so the row lies inside the viewport and its centre can be clicked.
    list->scrollToItem(list->item(row));
    return list->visualItemRect(list->item(row)).center();
}

// Clicks the first row, then Ctrl-clicks the others, as a user picks several entries.
void clickRows(QListWidget* list, const QList<int>& rows)
{
    // Each click lands on a row's centre. Ctrl on the later clicks adds a row to the selection, or
    // takes it out again when the same row is clicked twice.
    for (qsizetype i = 0; i < rows.size(); ++i)
        QTest::mouseClick(list->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                          rowCenter(list, rows[i]));
}

void writePicture(const QString& path, QSize size, Qt::GlobalColor colour)
{
    // A plain filled picture saved as BMP, the form in which the preview finds pictures in the
    // maps folder.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // QVERIFY here only returns from this helper, so a failed save is reported while the caller
    // goes on.
    QVERIFY(image.save(path, "BMP"));
}

// Moves the file dialog's type list the way a user does with the arrow keys.
void chooseFileType(QFileDialog* dialog, int position)
{
    // The type combo inside Qt's own widget file dialog. A missing combo fails the check, which
    // only leaves this helper.
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types);
    // position counts from 1 and the combo index from 0, so position 2 stops at index 1. Each loop
    // runs only when the index is on its side of the target.
    while (types->currentIndex() < position - 1)
        QTest::keyClick(types, Qt::Key_Down);
    while (types->currentIndex() > position - 1)
        QTest::keyClick(types, Qt::Key_Up);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // An unreadable or absent file gives <missing>, which no expected content equals, so the
    // comparison fails with a visible value.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The page alone in a shown window, with a fresh settings file and a picture folder of its own.
struct Page
{
    // Declared first, so the page below is built over the fresh settings, and the settings outlive
    // the page when the struct is destroyed.
    TempSettings settings;
    QTemporaryDir maps;
    // Read through the preview source each time it is called, so a test may switch it after
    // construction.
    bool previewOn = true;
    QWidget window;
    // page and buffer have no parent until the layout puts them into window, which then deletes
    // them along with itself.
    MapRotationPage* page = new MapRotationPage;
    QPlainTextEdit* buffer = new QPlainTextEdit;
    // The page seen as a plain widget, the parent that the control lookups search.
    QWidget* form = page;

    Page()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(page);
        layout->addWidget(buffer);
        // Both lambdas reach maps and previewOn through this when they are called, so a later
        // change to previewOn takes effect.
        page->setPreviewSource([this] { return maps.path(); }, [this] { return previewOn; });
        page->setScriptBuffer(buffer);
        window.show();
        window.activateWindow();
        // Clicks and focus checks need an active window. A failure to activate only warns.
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("window not active");
    }

    void setRotation(const QStringList& entries)
    {
        control<QListWidget>(form, QStringLiteral("RotateMapListBox"))->addItems(entries);
    }
    QStringList rotation() const
    {
        return listTexts(control<QListWidget>(form, QStringLiteral("RotateMapListBox")));
    }

    // Press and release are sent as separate events, so a test can look at the preview while the
    // button is held.
    void pressMap(int row)
    {
        QTest::mousePress(control<MapPickList>(form, QStringLiteral("MapsListBox"))->viewport(),
                          Qt::LeftButton, {},
                          rowCenter(control<MapPickList>(form, QStringLiteral("MapsListBox")), row));
    }
    void releaseMap(int row)
    {
        QTest::mouseRelease(control<MapPickList>(form, QStringLiteral("MapsListBox"))->viewport(),
                            Qt::LeftButton, {},
                            rowCenter(control<MapPickList>(form, QStringLiteral("MapsListBox")), row));
    }
};

// The whole program started on the current settings; boxes of the start-up are closed and forgotten.
struct Program
{
    MessageBoxWatcher boxes;
    // boxes is declared first, so it is already watching when the program starts and is destroyed
    // after it.
    StartedProgram started;

    bool loaded()
    {
        // Boxes shown during start-up are dropped, so later checks count only the boxes the test
        // itself causes.
        const bool done = started.waitUntilLoaded();
        boxes.clear();
        return done;
    }
    MapRotationPage* page() const { return started.main()->mapRotationPage(); }
    template <typename T> T* find(const QString& name) const { return started.find<T>(name); }
};

// An OpenArena data folder on the machine. The game map tests expect maps such as aggressor, delta
// and oa_dm1 from it.
const QString kOpenArena = QStringLiteral("/usr/lib/openarena-server/baseoa");

// JPEG bytes made in memory, used as a levelshot inside a made archive.
QByteArray jpeg(QSize size, Qt::GlobalColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

int rowOf(const QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    // Gives -1 when no row has exactly this text.
    return found.isEmpty() ? -1 : list->row(found.first());
}

} // namespace

class MapRotationPageTest : public QObject
{
    Q_OBJECT

private slots:
    void controls();
    void everyControlIsNamedAndEveryCaptionFits();
    void editingTheRotation_data();
    void editingTheRotation();
    void movedEntryStaysFocusedAndSelected();
    void withNothingSelectedTheFirstEntryMoves_data();
    void withNothingSelectedTheFirstEntryMoves();
    void customMapSurvivesARestart();
    void addSelectedShowsNoStartMapWithoutStoringIt();
    void previewOnMouseDown_data();
    void previewOnMouseDown();
    void previewFollowsTheFocusedEntry();
    void previewUsesThePropertiesDialog();
    void browseFillsTheCustomField();
    void exportForms_data();
    void exportForms();
    void exportKeepsTheTypeAndReportsFailures();
    void gameDirectoryPickAppendsChoices();
    void gameMapsFollowTheStockMaps();
    void previewFallsBackToTheGameData_data();
    void previewFallsBackToTheGameData();
    void gameDataReadAgainWhenTheDirectoriesChange();
    void customMapRefusesWhatTheScriptCannotHold_data();
    void customMapRefusesWhatTheScriptCannotHold();
    void browseRefusesPathsThatAreNotPlainNames_data();
    void browseRefusesPathsThatAreNotPlainNames();
    void exportRefusesNamesItsFileCannotHold_data();
    void exportRefusesNamesItsFileCannotHold();
};

void MapRotationPageTest::controls()
{
    MapRotationPage page;
    auto* rotation = page.findChild<QListWidget*>("RotateMapListBox");
    QVERIFY(rotation);
    QCOMPARE(rotation->count(), 0);
    QCOMPARE(rotation->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(!rotation->isSortingEnabled());

    auto* maps = page.findChild<QListWidget*>("MapsListBox");
    QStringList expected;
    // The stock list: 4 + 19 + 6 + 3 = 32 maps, in exactly this order.
    for (int i = 1; i <= 4; ++i)
        expected << QStringLiteral("q3ctf%1").arg(i);
    for (int i = 1; i <= 19; ++i)
        expected << QStringLiteral("q3dm%1").arg(i);
    for (int i = 1; i <= 6; ++i)
        expected << QStringLiteral("q3tourney%1").arg(i);
    for (int i = 1; i <= 3; ++i)
        expected << QStringLiteral("q3wctf%1").arg(i);
    QCOMPARE(listTexts(maps), expected);

    const QList<QPair<QString, QString>> arrows{{"SpeedButton2", "Add Selected"},
                                                {"SpeedButton3", "Remove Selected"},
                                                {"SpeedButton1", "Add All"},
                                                {"SpeedButton4", "Remove All"}};
    for (const auto& [name, hint] : arrows)
        QCOMPARE(page.findChild<QPushButton*>(name)->toolTip(), hint);
    // The preview starts hidden at 153 by 123, with its timer stopped at a 500 ms interval. The
    // browse button is hidden as well.
    auto* preview = page.findChild<QLabel*>("MapImage");
    QVERIFY(preview->isHidden());
    QCOMPARE(preview->size(), QSize(153, 123));
    QVERIFY(page.findChild<QPushButton*>("SpeedButton5")->isHidden());
    QVERIFY(!page.previewTimer()->isActive());
    QCOMPARE(page.previewTimer()->interval(), 500);
}

void MapRotationPageTest::everyControlIsNamedAndEveryCaptionFits()
{
    MapRotationPage page;
    page.show();
    // Lists the controls that lack an accessible name and the captions cut off at their size. Both
    // lists must be empty.
    const QStringList unnamed = controlsWithoutAccessibleName(&page);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(", "))));
    const QStringList clipped = clippedCaptions(&page);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String(", "))));
}

void MapRotationPageTest::editingTheRotation_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("list");    // the list whose rows the user clicks first
    QTest::addColumn<QList<int>>("rows"); // clicked, the others with Ctrl held
    QTest::addColumn<QString>("custom");  // typed into the custom map field
    QTest::addColumn<QString>("action");  // a button to click, or "Enter" in the custom field
    QTest::addColumn<int>("times");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("saved");

    const QStringList six{"a", "b", "c", "d", "e", "f"};
    const QStringList abc{"a", "b", "c"};
    QStringList allMaps;
    // A stock page gives the 32 names that Add All is expected to append.
    const MapRotationPage stock;
    for (int row = 0; row < 32; ++row)
        allMaps << control<MapPickList>(&stock, QStringLiteral("MapsListBox"))->item(row)->text();

    // Rows 10 and 4 are q3dm7 and q3dm1. They are added after the existing x in list order, not in
    // click order.
    QTest::newRow("add selected, in list order")
        << QStringList{"x"} << "MapsListBox" << QList<int>{10, 4} << ""
        << "SpeedButton2" << 1 << QStringList{"x", "q3dm1", "q3dm7"} << true;
    // The save happens even though nothing changes.
    QTest::newRow("add selected with nothing selected still saves")
        << QStringList{"x"} << "" << QList<int>{} << ""
        << "SpeedButton2" << 1 << QStringList{"x"} << true;
    // Add All appends every stock map on each click, duplicates included.
    QTest::newRow("add all twice") << QStringList{} << "" << QList<int>{} << ""
                                   << "SpeedButton1" << 2 << allMaps + allMaps << true;
    // Removing rows 0, 2 and 4 leaves b, d and f in their order.
    QTest::newRow("remove first, third and fifth")
        << six << "RotateMapListBox" << QList<int>{0, 2, 4} << ""
        << "SpeedButton3" << 1 << QStringList{"b", "d", "f"} << true;
    QTest::newRow("remove with nothing selected") << abc << "" << QList<int>{} << ""
                                                  << "SpeedButton3" << 1 << abc << true;
    QTest::newRow("remove all") << six << "" << QList<int>{} << ""
                                << "SpeedButton4" << 1 << QStringList{} << true;
    // Up and Down move the current entry, the one clicked last.
    QTest::newRow("up from the middle") << abc << "RotateMapListBox" << QList<int>{2} << ""
                                        << "Button6" << 1 << QStringList{"a", "c", "b"} << true;
    QTest::newRow("up at the top") << abc << "RotateMapListBox" << QList<int>{0} << ""
                                   << "Button6" << 1 << abc << true;
    // Three clicks: c reaches the top after two, and the third leaves it there.
    QTest::newRow("up twice to the top") << abc << "RotateMapListBox" << QList<int>{2} << ""
                                         << "Button6" << 3 << QStringList{"c", "a", "b"} << true;
    QTest::newRow("down from the top") << abc << "RotateMapListBox" << QList<int>{0} << ""
                                       << "Button7" << 1 << QStringList{"b", "a", "c"} << true;
    QTest::newRow("down at the bottom") << abc << "RotateMapListBox" << QList<int>{2} << ""
                                        << "Button7" << 1 << abc << true;
    // With no row clicked, the first entry is moved.
    QTest::newRow("down with nothing focused moves the first")
        << abc << "" << QList<int>{} << ""
        << "Button7" << 1 << QStringList{"b", "a", "c"} << true;
    QTest::newRow("up on an empty list") << QStringList{} << "" << QList<int>{} << ""
                                         << "Button6" << 1 << QStringList{} << true;
    QTest::newRow("custom map by button, saved at once")
        << QStringList{"x"} << "" << QList<int>{} << "my map"
        << "Button5" << 1 << QStringList{"x", "my map"} << true;
    // A quote is refused (the script could not hold it); a comma is stored between quotes.
    QTest::newRow("custom map by Enter, twice the same")
        << QStringList{"x"} << "" << QList<int>{} << "a,b"
        << "Enter" << 2 << QStringList{"x", "a,b", "a,b"} << true;
    // An empty custom name adds nothing and saves nothing, so the stored value stays absent.
    QTest::newRow("empty custom map by button adds nothing") << QStringList{"x"} << "" << QList<int>{} << ""
                                                             << "Button5" << 1 << QStringList{"x"} << false;
    QTest::newRow("empty custom map by Enter adds nothing") << QStringList{"x"} << "" << QList<int>{} << ""
                                                            << "Enter" << 1 << QStringList{"x"} << false;
}

void MapRotationPageTest::editingTheRotation()
{
    QFETCH(QStringList, before);
    QFETCH(QString, list);
    QFETCH(QList<int>, rows);
    QFETCH(QString, custom);
    QFETCH(QString, action);
    QFETCH(int, times);
    QFETCH(QStringList, after);
    QFETCH(bool, saved);

    Page p;
    // Preview off, so clicks on the maps list show no picture and raise no box.
    p.previewOn = false;
    p.setRotation(before);
    if (!list.isEmpty())
        clickRows(p.page->findChild<QListWidget*>(list), rows);
    control<QLineEdit>(p.form, QStringLiteral("CustMapAddEdit"))->setText(custom);
    for (int i = 0; i < times; ++i) {
        if (action == QLatin1String("Enter"))
            QTest::keyClick(control<QLineEdit>(p.form, QStringLiteral("CustMapAddEdit")), Qt::Key_Return);
        else
            QTest::mouseClick(p.page->findChild<QPushButton*>(action), Qt::LeftButton);
    }

    QCOMPARE(p.rotation(), after);
    // A saved rotation is stored as JoinList of the list and reads back through SplitList
    // unchanged.
    QCOMPARE(storedRotation(), saved ? JoinList(after) : kAbsent);
    if (saved)
        QCOMPARE(SplitList(storedRotation()), after);
    // The custom field keeps its text after an add.
    QCOMPARE(control<QLineEdit>(p.form, QStringLiteral("CustMapAddEdit"))->text(), custom);
}

void MapRotationPageTest::movedEntryStaysFocusedAndSelected()
{
    Page p;
    p.setRotation({"a", "b", "c", "d"});
    clickRows(control<QListWidget>(p.form, QStringLiteral("RotateMapListBox")), {0, 2});
    // a and c are selected with c current. Up moves only c, by one row.
    QTest::mouseClick(control<QPushButton>(p.form, QStringLiteral("Button6")), Qt::LeftButton);
    QCOMPARE(p.rotation(), (QStringList{"a", "c", "b", "d"}));
    // The list gets the focus back, c stays current, and both entries stay selected.
    QVERIFY(control<QListWidget>(p.form, QStringLiteral("RotateMapListBox"))->hasFocus());
    QCOMPARE(control<QListWidget>(p.form, QStringLiteral("RotateMapListBox"))->currentItem()->text(),
             QString("c"));
    QStringList selected;
    for (int row = 0; row < 4; ++row)
        if (control<QListWidget>(p.form, QStringLiteral("RotateMapListBox"))->item(row)->isSelected())
            selected << control<QListWidget>(p.form, QStringLiteral("RotateMapListBox"))->item(row)->text();
    QCOMPARE(selected, (QStringList{"a", "c"}));
}

// Qt keeps a current entry after the user deselects it or after the selected entries are
// removed; with nothing selected the arrows still work on the first entry.
void MapRotationPageTest::withNothingSelectedTheFirstEntryMoves_data()
{
    QTest::addColumn<QList<int>>("rows");  // clicked, the others with Ctrl held
    QTest::addColumn<bool>("removeFirst"); // "<-" before the arrow
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<QStringList>("after");

    // Clicking row 2 and Ctrl-clicking it again leaves c current but unselected. Down then moves
    // a, not c.
    QTest::newRow("deselected, then down")
        << QList<int>{2, 2} << false << "Button7" << QStringList{"b", "a", "c", "d"};
    QTest::newRow("deselected, then up")
        << QList<int>{2, 2} << false << "Button6" << QStringList{"a", "b", "c", "d"};
    QTest::newRow("two deselected, then down")
        << QList<int>{1, 3, 1, 3} << false << "Button7" << QStringList{"b", "a", "c", "d"};
    // Removing c leaves nothing selected, yet Down still works on the first entry.
    QTest::newRow("removed, then down") << QList<int>{2} << true << "Button7" << QStringList{"b", "a", "d"};
    QTest::newRow("removed, then up") << QList<int>{2} << true << "Button6" << QStringList{"a", "b", "d"};
    QTest::newRow("last removed, then down")
        << QList<int>{3} << true << "Button7" << QStringList{"b", "a", "c"};
}

void MapRotationPageTest::withNothingSelectedTheFirstEntryMoves()
{
    QFETCH(QList<int>, rows);
    QFETCH(bool, removeFirst);
    QFETCH(QString, arrow);
    QFETCH(QStringList, after);

    Page p;
    p.previewOn = false;
    p.setRotation({"a", "b", "c", "d"});
    clickRows(control<QListWidget>(p.form, QStringLiteral("RotateMapListBox")), rows);
    if (removeFirst)
        QTest::mouseClick(control<QPushButton>(p.form, QStringLiteral("SpeedButton3")), Qt::LeftButton);
    // The precondition of every row: nothing is selected before the arrow is clicked.
    QVERIFY(control<QListWidget>(p.form, QStringLiteral("RotateMapListBox"))->selectedItems().isEmpty());

    QTest::mouseClick(p.page->findChild<QPushButton*>(arrow), Qt::LeftButton);
    QCOMPARE(p.rotation(), after);
    QCOMPARE(SplitList(storedRotation()), after);
}

void MapRotationPageTest::customMapSurvivesARestart()
{
    TempSettings settings;
    {
        Program program;
        QVERIFY(program.loaded());
        QWidget* form = program.page();
        // Return adds my map and leaves it in the field, so typing 2 makes my map2 for the button.
        QTest::keyClicks(control<QLineEdit>(form, QStringLiteral("CustMapAddEdit")), "my map");
        QTest::keyClick(control<QLineEdit>(form, QStringLiteral("CustMapAddEdit")), Qt::Key_Return);
        QTest::keyClicks(control<QLineEdit>(form, QStringLiteral("CustMapAddEdit")), "2");
        QTest::mouseClick(control<QPushButton>(form, QStringLiteral("Button5")), Qt::LeftButton);
        QCOMPARE(program.page()->rotation(), (QStringList{"my map", "my map2"}));
    }
    // Checked after the first program is gone. Both names hold a blank, so both are stored between
    // quotes.
    QCOMPARE(storedRotation(), QString("\"my map\",\"my map2\""));
    // A second start over the same settings reads the rotation back.
    Program again;
    QVERIFY(again.loaded());
    QCOMPARE(again.page()->rotation(), (QStringList{"my map", "my map2"}));
}

void MapRotationPageTest::addSelectedShowsNoStartMapWithoutStoringIt()
{
    TempSettings settings;
    Program program;
    QVERIFY(program.loaded());
    auto* startMap = program.find<QComboBox>("StartMapBox");
    startMap->setCurrentText("q3dm7");
    QCOMPARE(SettingsStore().ReadValue("ServerSettings", "StartMap", kAbsent), QString("q3dm7"));

    // Add Selected with no map picked still saves, so the stored rotation becomes empty rather
    // than absent.
    QTest::mouseClick(control<QPushButton>(program.page(), QStringLiteral("SpeedButton2")), Qt::LeftButton);
    QCOMPARE(startMap->currentText(), QString("<none>"));
    QCOMPARE(SettingsStore().ReadValue("ServerSettings", "StartMap", kAbsent), QString("q3dm7"));
    QCOMPARE(storedRotation(), QString());
}

void MapRotationPageTest::previewOnMouseDown_data()
{
    QTest::addColumn<bool>("pictureExists");
    QTest::addColumn<bool>("previewOn");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("errorBox");
    QTest::newRow("picture shown while held") << true << true << true << false;
    QTest::newRow("missing picture: error box, no timer") << false << true << false << true;
    QTest::newRow("preview off: nothing") << true << false << false << false;
    // With the preview off, even a missing picture raises no box.
    QTest::newRow("preview off, missing picture: nothing") << false << false << false << false;
}

void MapRotationPageTest::previewOnMouseDown()
{
    QFETCH(bool, pictureExists);
    QFETCH(bool, previewOn);
    QFETCH(bool, shown);
    QFETCH(bool, errorBox);

    Page p;
    p.previewOn = previewOn;
    if (pictureExists)
        writePicture(p.maps.filePath("q3dm1.bmp"), {64, 48}, Qt::red);
    MessageBoxWatcher boxes;

    // Row 4 is q3dm1, whose picture is looked for as q3dm1.bmp in the maps folder.
    p.pressMap(4);
    QCOMPARE(control<QLabel>(p.form, QStringLiteral("MapImage"))->isVisible(), shown);
    // In every row the timer runs exactly when the picture is shown.
    QCOMPARE(p.page->previewTimer()->isActive(), shown);
    if (shown) {
        QCOMPARE(control<QLabel>(p.form, QStringLiteral("MapImage"))->pixmap().size(), QSize(64, 48));
        QCOMPARE(control<QLabel>(p.form, QStringLiteral("MapImage"))->pixmap().toImage().pixelColor(10, 10),
                 QColor(Qt::red));
    }
    if (errorBox) {
        // The box may appear after the press returns, so the watcher waits for it. It names the
        // full picture path.
        QVERIFY(boxes.waitForBoxes(1));
        QVERIFY2(boxes.texts().first().contains(p.maps.filePath("q3dm1.bmp")),
                 qPrintable(boxes.texts().first()));
    }
    // Releasing hides the picture and stops the timer in every row, and no further box appears.
    p.releaseMap(4);
    QVERIFY(!control<QLabel>(p.form, QStringLiteral("MapImage"))->isVisible());
    QVERIFY(!p.page->previewTimer()->isActive());
    QCOMPARE(boxes.texts().size(), errorBox ? 1 : 0);
}

void MapRotationPageTest::previewFollowsTheFocusedEntry()
{
    Page p;
    writePicture(p.maps.filePath("q3ctf1.bmp"), {64, 48}, Qt::red);
    writePicture(p.maps.filePath("q3ctf2.bmp"), {32, 32}, Qt::blue);
    // Status messages are recorded, because a missing picture during a hold is reported there.
    QSignalSpy status(p.page, &MapRotationPage::statusMessage);

    p.pressMap(0);
    QCOMPARE(control<QLabel>(p.form, QStringLiteral("MapImage"))->pixmap().size(), QSize(64, 48));
    // Dragging with the button held moves the focus down the list.
    control<MapPickList>(p.form, QStringLiteral("MapsListBox"))->setCurrentRow(1);
    // The new picture arrives on a timer tick, so the check retries for up to three seconds.
    QTRY_COMPARE_WITH_TIMEOUT(control<QLabel>(p.form, QStringLiteral("MapImage"))->pixmap().size(),
                              QSize(32, 32), 3000);
    // Changing to a row that has a picture gives no status message.
    QVERIFY(status.isEmpty());

    // Row 2 is q3ctf3, which has no picture. The status line asks for the Maps directory, the
    // picture is emptied and the label stays shown.
    control<MapPickList>(p.form, QStringLiteral("MapsListBox"))->setCurrentRow(2);
    QTRY_VERIFY_WITH_TIMEOUT(!status.isEmpty(), 3000);
    QCOMPARE(status.last().first().toString(),
             QString("Specify your Maps directory under Settings | Properties, to view maps"));
    QVERIFY(control<QLabel>(p.form, QStringLiteral("MapImage"))->pixmap().isNull());
    QVERIFY(control<QLabel>(p.form, QStringLiteral("MapImage"))->isVisible());

    // The focus leaving hides the picture.
    control<QLineEdit>(p.form, QStringLiteral("CustMapAddEdit"))->setFocus();
    QTRY_VERIFY(!control<QLabel>(p.form, QStringLiteral("MapImage"))->isVisible());
    // Releasing after the picture is already hidden still leaves the timer stopped.
    p.releaseMap(2);
    QVERIFY(!p.page->previewTimer()->isActive());
}

void MapRotationPageTest::previewUsesThePropertiesDialog()
{
    TempSettings settings;
    QTemporaryDir maps;
    writePicture(maps.filePath("q3dm1.bmp"), {20, 10}, Qt::green);
    Program program;
    QVERIFY(program.loaded());
    // Shows the Map Rotation page, so its list can take real clicks.
    program.started.main()->selectPage("Map Rotation");
    MapRotationPage* page = program.page();
    QListWidget* list = control<MapPickList>(page, QStringLiteral("MapsListBox"));
    // The Q3Maps field of the properties supplies the folder where pictures are looked for.
    program.find<QLineEdit>("Q3Maps")->setText(maps.path());

    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rowCenter(list, 4));
    QVERIFY(control<QLabel>(page, QStringLiteral("MapImage"))->isVisible());
    QCOMPARE(control<QLabel>(page, QStringLiteral("MapImage"))->pixmap().size(), QSize(20, 10));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, rowCenter(list, 4));
    QVERIFY(!control<QLabel>(page, QStringLiteral("MapImage"))->isVisible());

    // Unchecking MapPrevCB turns the preview off: a press shows nothing and starts no timer.
    program.find<QCheckBox>("MapPrevCB")->setChecked(false);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rowCenter(list, 4));
    QVERIFY(!control<QLabel>(page, QStringLiteral("MapImage"))->isVisible());
    QVERIFY(!page->previewTimer()->isActive());
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, rowCenter(list, 4));
    // Neither step raises a box.
    QVERIFY(program.boxes.texts().isEmpty());
}

void MapRotationPageTest::browseFillsTheCustomField()
{
    Page p;
    QTemporaryDir dir;
    const QString map = dir.filePath("arena");
    QFile file(map);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    // The browse button is hidden by default, so it is shown before the click.
    control<QPushButton>(p.form, QStringLiteral("SpeedButton5"))->show();
    QTest::mouseClick(control<QPushButton>(p.form, QStringLiteral("SpeedButton5")), Qt::LeftButton);
    QFileDialog* dialog = p.page->addMapDialog();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QString("Add Custom Map..."));
    dialog->setDirectory(dir.path());
    dialog->selectFile(map);
    // accept is called through the meta-object, as the dialog's OK button would call it.
    QMetaObject::invokeMethod(dialog, "accept");
    QCOMPARE(control<QLineEdit>(p.form, QStringLiteral("CustMapAddEdit"))->text(), map);
    // Browsing only fills the field. The rotation and the store stay untouched.
    QCOMPARE(p.rotation(), QStringList());
    QCOMPARE(storedRotation(), kAbsent);
}

void MapRotationPageTest::exportForms_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("config");

    // position is the 1-based place in the dialog's type list: 1 config, 2 map list, 3 all files.
    QTest::newRow("config gets .cfg") << 1 << "rotation"
                                      << "rotation.cfg" << true;
    QTest::newRow("map list gets .tml") << 2 << "rotation"
                                        << "rotation.tml" << false;
    // All files writes a config and gives it .cfg.
    QTest::newRow("all files gets .cfg") << 3 << "rotation"
                                         << "rotation.cfg" << true;
    // A typed extension stays, even one that does not match the chosen type.
    QTest::newRow("map list keeps a typed extension") << 2 << "rotation.txt"
                                                      << "rotation.txt" << false;
    QTest::newRow("config keeps a typed extension") << 1 << "rotation.tml"
                                                    << "rotation.tml" << true;
}

void MapRotationPageTest::exportForms()
{
    QFETCH(int, position);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, config);

    Page p;
    p.setRotation({"q3dm1", "q3dm7"});
    // The export is expected to replace this earlier text in the script buffer.
    p.buffer->setPlainText("sv_hostname \"left from a launch\"");
    QTemporaryDir out;

    QTest::mouseClick(control<QPushButton>(p.form, QStringLiteral("MapListButton")), Qt::LeftButton);
    QFileDialog* dialog = p.page->exportDialog();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QString("Export Map List As..."));
    chooseFileType(dialog, position);
    dialog->setDirectory(out.path());
    dialog->selectFile(out.filePath(typed));
    QMetaObject::invokeMethod(dialog, "accept");

    const QByteArray header = "//This file was generated by Tarvo Server v2.5 (or above)\r\n"
                              "//Visit https://tarvo.example for updates\r\n";
    // One set line per entry, numbered from maps0, each naming its map and a next variable,
    // followed by vstr maps0.
    const QByteArray cycle = "set maps0 \"map q3dm1; set nextmap vstr maps1\"\r\n"
                             "set maps1 \"map q3dm7; set nextmap vstr maps2\"\r\n"
                             "vstr maps0\r\n";
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{written});
    // Exactly one file is written. A map list holds only the names, each ended by CR LF.
    QCOMPARE(fileBytes(out.filePath(written)), config ? header + cycle : QByteArray("q3dm1\r\nq3dm7\r\n"));
    const QString buffer = p.buffer->toPlainText();
    // The buffer holds the header, plus the cycle for a config. It uses plain line feeds and has
    // no final one, so one is added before comparing.
    QCOMPARE(buffer.toLatin1() + "\n", QByteArray(config ? header + cycle : header).replace("\r\n", "\n"));
}

void MapRotationPageTest::exportKeepsTheTypeAndReportsFailures()
{
    Page p;
    p.setRotation({"q3dm1", "my map"});
    QTemporaryDir out;
    // The dialog is fetched before the first click, and this one object serves every export below.
    QFileDialog* dialog = p.page->exportDialog();
    MessageBoxWatcher boxes;

    QTest::mouseClick(control<QPushButton>(p.form, QStringLiteral("MapListButton")), Qt::LeftButton);
    // The map list type, so first gets .tml.
    chooseFileType(dialog, 2);
    dialog->selectFile(out.filePath("first"));
    QMetaObject::invokeMethod(dialog, "accept");

    // The next export starts with the type chosen last, and an existing file is replaced.
    QFile old(out.filePath("second.tml"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("a longer file that was here before\r\n");
    old.close();
    QTest::mouseClick(control<QPushButton>(p.form, QStringLiteral("MapListButton")), Qt::LeftButton);
    // The second export opens with the map list type still chosen.
    QCOMPARE(dialog->selectedNameFilter(), QString("Tarvo Map List File (*.tml)"));
    dialog->selectFile(out.filePath("second"));
    QMetaObject::invokeMethod(dialog, "accept");
    QCOMPARE(fileBytes(out.filePath("first.tml")), QByteArray("q3dm1\r\nmy map\r\n"));
    // second.tml is wholly replaced: it now holds just the list, shorter than the old text.
    QCOMPARE(fileBytes(out.filePath("second.tml")), fileBytes(out.filePath("first.tml")));

    // Cancel writes nothing.
    QTest::mouseClick(control<QPushButton>(p.form, QStringLiteral("MapListButton")), Qt::LeftButton);
    dialog->selectFile(out.filePath("third"));
    QMetaObject::invokeMethod(dialog, "reject");
    QVERIFY(!QFile::exists(out.filePath("third.tml")));
    QVERIFY(boxes.texts().isEmpty());

    // A file that cannot be created gives an error box naming it.
    const QString unreachable = out.filePath("missing/folder/list.tml");
    QTest::mouseClick(control<QPushButton>(p.form, QStringLiteral("MapListButton")), Qt::LeftButton);
    dialog->selectFile(unreachable);
    QMetaObject::invokeMethod(dialog, "accept");
    // The box can come after accept returns, so the watcher waits for it.
    QVERIFY(boxes.waitForBoxes(1));
    QVERIFY2(boxes.texts().first().contains(unreachable), qPrintable(boxes.texts().first()));
    // Only the two good exports exist, and the rotation is unchanged after the failure.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), (QStringList{"first.tml", "second.tml"}));
    QCOMPARE(p.rotation(), (QStringList{"q3dm1", "my map"}));
}

void MapRotationPageTest::gameDirectoryPickAppendsChoices()
{
    TempSettings settings;
    QTemporaryDir root;
    const QString quake = root.filePath("quake");
    for (const char* sub : {"baseq3", "Arena", "zeta"})
        QVERIFY(QDir().mkpath(quake + "/" + sub));
    // Expected choices: the parts of the canonical Quake path after the first one, then the three
    // subfolders in the order listed.
    QStringList expected = QDir(quake).canonicalPath().split('/', Qt::SkipEmptyParts).mid(1);
    expected << "Arena"
             << "baseq3"
             << "zeta";

    Program program;
    QVERIFY(program.loaded());
    auto* combo = program.find<QComboBox>("GameDirCombo");
    program.find<QLineEdit>("Q3DirEdit")->setText(QDir(quake).canonicalPath());

    // Each pick appends the same choices again and keeps the picked text.
    for (int pick = 1; pick <= 2; ++pick) {
        const int before = combo->count();
        QVERIFY(before > 0);
        // With no current item, Down picks index 0, and that pick is what appends the choices.
        combo->setCurrentIndex(-1);
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentIndex(), 0);
        // Each pick appends the full set again, so the count grows by the expected size every
        // time.
        QCOMPARE(combo->count(), before + expected.size());
        QStringList appended;
        for (int i = before; i < combo->count(); ++i)
            appended << combo->itemText(i);
        QCOMPARE(appended, expected);
        // The picked text is the first entry, the one Down selected.
        QCOMPARE(combo->currentText(), combo->itemText(0));
    }
    QVERIFY(program.boxes.texts().isEmpty());

    const int before = combo->count();
    // A Quake folder that does not exist gives one box naming it, and nothing is appended.
    program.find<QLineEdit>("Q3DirEdit")->setText(root.filePath("gone"));
    QTest::keyClick(combo, Qt::Key_Down);
    QVERIFY(program.boxes.waitForBoxes(1));
    QVERIFY2(program.boxes.texts().first().contains("gone"), qPrintable(program.boxes.texts().first()));
    QCOMPARE(combo->count(), before);
}

void MapRotationPageTest::gameMapsFollowTheStockMaps()
{
    Page p;
    // The stock list before any game data is read: 32 names.
    const QStringList stock = listTexts(control<MapPickList>(p.form, QStringLiteral("MapsListBox")));
    QCOMPARE(stock.size(), 32);
    QTemporaryDir extra;
    // Q3DM1 repeats a stock map in capitals, while Zeta and alpha are new.
    QVERIFY(makeArchive(extra.filePath("x.pk3"),
                        {{"maps/Q3DM1.bsp", ""}, {"maps/Zeta.bsp", ""}, {"maps/alpha.bsp", ""}}));
    // Row 4 is selected before the reading, to check that the selection survives it.
    control<MapPickList>(p.form, QStringLiteral("MapsListBox"))->item(4)->setSelected(true);

    // Maps from the OpenArena folder and the made archive are offered after the 32 stock ones.
    p.page->setGameMaps(ScanGameMaps({kOpenArena, extra.path()}));
    const QStringList offered = listTexts(control<MapPickList>(p.form, QStringLiteral("MapsListBox")));
    QCOMPARE(offered.mid(0, 32), stock);
    const QStringList added = offered.mid(32);
    // Sorted without regard to case; a stock map in other letters is not offered twice.
    QCOMPARE(added.first(), QString("aggressor"));
    // alpha sorts between aggressor and delta.
    QVERIFY(added.indexOf("alpha") > 0 && added.indexOf("alpha") < added.indexOf("delta"));
    QCOMPARE(added.last(), QString("Zeta"));
    // Both OpenArena maps are among the added ones.
    for (const char* map : {"oa_dm1", "pul1duel-oa"})
        QVERIFY(added.contains(QString::fromLatin1(map)));
    QVERIFY(!added.contains("Q3DM1", Qt::CaseInsensitive));
    QStringList once = added;
    // removeDuplicates returns how many names it removed, so 0 means each name is offered once.
    QCOMPARE(once.removeDuplicates(), 0);
    // A new reading keeps what the user picked.
    QVERIFY(control<MapPickList>(p.form, QStringLiteral("MapsListBox"))->item(4)->isSelected());

    // "->" takes a picked game map; ">>" still adds the stock maps only.
    control<MapPickList>(p.form, QStringLiteral("MapsListBox"))->clearSelection();
    control<MapPickList>(p.form, QStringLiteral("MapsListBox"))
        ->item(rowOf(control<MapPickList>(p.form, QStringLiteral("MapsListBox")), "oa_dm1"))
        ->setSelected(true);
    QTest::mouseClick(control<QPushButton>(p.form, QStringLiteral("SpeedButton2")), Qt::LeftButton);
    // -> and then >>: the picked game map comes first, then the 32 stock maps and none of the game
    // maps.
    QTest::mouseClick(control<QPushButton>(p.form, QStringLiteral("SpeedButton1")), Qt::LeftButton);
    QCOMPARE(p.rotation(), QStringList{"oa_dm1"} + stock);
    QCOMPARE(SplitList(storedRotation()), QStringList{"oa_dm1"} + stock);

    // Without game data, the stock maps alone.
    p.page->setGameMaps({});
    QCOMPARE(listTexts(control<MapPickList>(p.form, QStringLiteral("MapsListBox"))), stock);
}

void MapRotationPageTest::previewFallsBackToTheGameData_data()
{
    QTest::addColumn<QString>("map");
    QTest::addColumn<bool>("bmp");
    QTest::addColumn<QSize>("shown"); // invalid: the error box of a missing picture

    // A BMP in the maps folder wins over the game's own levelshot.
    QTest::newRow("maps folder picture first") << "aggressor" << true << QSize(8, 8);
    // Without a BMP, aggressor's levelshot from the OpenArena data is shown at 128 by 128.
    QTest::newRow("game's TGA picture") << "aggressor" << false << QSize(128, 128);
    QTest::newRow("game's JPEG picture") << "jpegmap" << false << QSize(40, 30);
    // A levelshot that cannot be read is treated like a missing picture, so the box names the BMP
    // path.
    QTest::newRow("damaged picture: as without one") << "badshot" << false << QSize();
    QTest::newRow("no picture anywhere") << "noshot" << false << QSize();
}

void MapRotationPageTest::previewFallsBackToTheGameData()
{
    QFETCH(QString, map);
    QFETCH(bool, bmp);
    QFETCH(QSize, shown);

    Page p;
    QTemporaryDir game;
    QVERIFY(makeArchive(game.filePath("made.pk3"), {{"maps/jpegmap.bsp", ""},
                                                    {"levelshots/jpegmap.jpg", jpeg({40, 30}, Qt::blue)},
                                                    {"maps/badshot.bsp", ""},
                                                    {"levelshots/badshot.jpg", "not a picture"},
                                                    {"maps/noshot.bsp", ""}}));
    // game.path() holds made.pk3 and is scanned after the OpenArena folder.
    p.page->setGameMaps(ScanGameMaps({kOpenArena, game.path()}));
    if (bmp)
        writePicture(p.maps.filePath(map + ".bmp"), {8, 8}, Qt::red);
    MessageBoxWatcher boxes;

    const int row = rowOf(control<MapPickList>(p.form, QStringLiteral("MapsListBox")), map);
    // Game maps come after the 32 stock ones.
    QVERIFY(row >= 32);
    p.pressMap(row);
    QCOMPARE(control<QLabel>(p.form, QStringLiteral("MapImage"))->isVisible(), shown.isValid());
    if (shown.isValid()) {
        QCOMPARE(control<QLabel>(p.form, QStringLiteral("MapImage"))->pixmap().size(), shown);
        // The tick reads the same picture again.
        QTest::qWait(600);
        QCOMPARE(control<QLabel>(p.form, QStringLiteral("MapImage"))->pixmap().size(), shown);
    } else {
        QVERIFY(boxes.waitForBoxes(1));
        QVERIFY(boxes.texts().first().contains(p.maps.filePath(map + ".bmp")));
    }
    p.releaseMap(row);
    QVERIFY(!control<QLabel>(p.form, QStringLiteral("MapImage"))->isVisible());
}

void MapRotationPageTest::gameDataReadAgainWhenTheDirectoriesChange()
{
    TempSettings settings;
    QTemporaryDir root;
    const QString quake = root.filePath("quake");
    for (const char* sub : {"baseq3", "mod"})
        QVERIFY(QDir().mkpath(quake + "/" + sub));
    QVERIFY(makeArchive(quake + "/baseq3/pak0.pk3",
                        {{"maps/q3dm1.bsp", ""}, {"maps/extra1.bsp", ""}, {"maps/a\";quit.bsp", ""}}));
    QFile damaged(quake + "/baseq3/pak9.pk3");
    // pak9.pk3 is written so that it cannot be read as an archive.
    QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write("PK\x05\x06 damaged") > 0);
    damaged.close();
    QVERIFY(makeArchive(quake + "/mod/mod.pk3", {{"maps/modmap.bsp", ""}}));

    Program program;
    QVERIFY(program.loaded());
    QListWidget* list = control<MapPickList>(program.page(), QStringLiteral("MapsListBox"));
    program.find<QLineEdit>("Q3DirEdit")->setText(quake);
    // Read when the page is shown, away from the window.
    program.started.main()->selectPage("Map Rotation");
    // Only extra1 is added, at row 32, giving 33 rows. q3dm1 is already stock and the name with a
    // quote is left out.
    QTRY_VERIFY_WITH_TIMEOUT(rowOf(list, "extra1") == 32, 5000);
    QCOMPARE(list->count(), 33);
    const QString status = program.started.main()->statusText();
    // The status line names the damaged archive with native separators and names the refused map.
    QVERIFY2(status.contains(QDir::toNativeSeparators(damaged.fileName())) && status.contains("a\";quit"),
             qPrintable(status));

    // Another game directory: read again; what was named already is not named again.
    program.started.main()->setStatusText("marker");
    // Typing the game directory is enough to read again, and modmap follows extra1.
    program.find<QComboBox>("GameDirCombo")->setEditText("mod");
    QTRY_VERIFY_WITH_TIMEOUT(rowOf(list, "modmap") == 33, 5000);
    QCOMPARE(program.started.main()->statusText(), QString("marker"));

    // Another Quake directory drops the maps of the old one.
    program.find<QLineEdit>("Q3DirEdit")->setText(root.filePath("none"));
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 32, 5000);
    QVERIFY(program.boxes.texts().isEmpty());
}

void MapRotationPageTest::customMapRefusesWhatTheScriptCannotHold_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("quote") << "q3dm17\"; echo INJ; \""
                           << "double quote";
    QTest::newRow("line break") << "q3dm17\nquit"
                                << "line break";
    QTest::newRow("control character") << "q3dm17\x01"
                                       << "control character";
}

void MapRotationPageTest::customMapRefusesWhatTheScriptCannotHold()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    Page p;
    MessageBoxWatcher boxes;
    p.setRotation({"q3dm1"});
    control<QLineEdit>(p.form, QStringLiteral("CustMapAddEdit"))->setFocus();
    control<QLineEdit>(p.form, QStringLiteral("CustMapAddEdit"))->setText(name);
    // Return tries to add the name. Each row is refused with one box giving the reason.
    QTest::keyClick(control<QLineEdit>(p.form, QStringLiteral("CustMapAddEdit")), Qt::Key_Return);

    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().first().contains(reason), qPrintable(boxes.texts().first()));
    QCOMPARE(p.rotation(), QStringList{"q3dm1"});
    QCOMPARE(storedRotation(), kAbsent);
    // Nothing is added or stored, and the field keeps the refused text.
    QCOMPARE(control<QLineEdit>(p.form, QStringLiteral("CustMapAddEdit"))->text(), name);
}

void MapRotationPageTest::browseRefusesPathsThatAreNotPlainNames_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    // (The dialog itself cannot return a name holding a double quote.)
    QTest::newRow("ampersand and dollar in the file name") << "maps"
                                                           << "a&b$c.bsp";
    QTest::newRow("semicolon in the file name") << "maps"
                                                << "a;quit.bsp";
    QTest::newRow("blank in a folder name") << "my maps"
                                            << "arena.bsp";
    QTest::newRow("name outside ASCII") << "maps"
                                        << "ar\u00e8na.bsp";
}

void MapRotationPageTest::browseRefusesPathsThatAreNotPlainNames()
{
    QFETCH(QString, folder);
    QFETCH(QString, file);
    Page p;
    MessageBoxWatcher boxes;
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(folder));
    // The chosen path runs through folder, so a blank in a folder name is checked as well as the
    // file name.
    const QString map = dir.filePath(folder + QLatin1Char('/') + file);
    QFile created(map);
    QVERIFY(created.open(QIODevice::WriteOnly));
    created.close();
    control<QLineEdit>(p.form, QStringLiteral("CustMapAddEdit"))->setText("typed");

    control<QPushButton>(p.form, QStringLiteral("SpeedButton5"))->show();
    QTest::mouseClick(control<QPushButton>(p.form, QStringLiteral("SpeedButton5")), Qt::LeftButton);
    QFileDialog* dialog = p.page->addMapDialog();
    dialog->setDirectory(dir.filePath(folder));
    dialog->selectFile(map);
    QMetaObject::invokeMethod(dialog, "accept");

    QVERIFY(boxes.waitForBoxes(1));
    // The box names the file and lists _ - . + among the characters a path may hold.
    QVERIFY2(boxes.texts().first().contains(file) && boxes.texts().first().contains("_ - . +"),
             qPrintable(boxes.texts().first()));
    // The field keeps what was typed before browsing, and the rotation stays empty.
    QCOMPARE(control<QLineEdit>(p.form, QStringLiteral("CustMapAddEdit"))->text(), QString("typed"));
    QCOMPARE(p.rotation(), QStringList());
}

void MapRotationPageTest::exportRefusesNamesItsFileCannotHold_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    // A config refuses a blank, a semicolon or a quote, and the map list refuses a line break.
    // Position 3, all files, is checked as a config.
    QTest::newRow("config: blank") << 1 << "my map";
    QTest::newRow("config: semicolon") << 3 << "q3dm1;quit";
    QTest::newRow("config: quote") << 1 << "q3dm1\"; echo INJ; \"";
    QTest::newRow("map list: line break") << 2 << "q3dm1\nq3dm2";
}

void MapRotationPageTest::exportRefusesNamesItsFileCannotHold()
{
    QFETCH(int, position);
    QFETCH(QString, name);
    Page p;
    MessageBoxWatcher boxes;
    p.setRotation({"q3dm1", name});
    QTemporaryDir out;

    QTest::mouseClick(control<QPushButton>(p.form, QStringLiteral("MapListButton")), Qt::LeftButton);
    QFileDialog* dialog = p.page->exportDialog();
    chooseFileType(dialog, position);
    dialog->setDirectory(out.path());
    dialog->selectFile(out.filePath("rotation"));
    QMetaObject::invokeMethod(dialog, "accept");

    QVERIFY(boxes.waitForBoxes(1));
    const QString box = boxes.texts().first();
    // The box names the page and the start of the bad name, and says nothing was saved. The output
    // folder stays empty.
    QVERIFY2(box.contains("Map Rotation") && box.contains(name.left(5)) && box.contains("Nothing was saved"),
             qPrintable(box));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList());
}

QTEST_MAIN(MapRotationPageTest)
#include "tst_maprotationpage.moc"
