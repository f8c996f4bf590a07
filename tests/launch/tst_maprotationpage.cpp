#include "launch/MapRotationPage.h"

#include "../support/PageChecks.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

class tst_MapRotationPage : public QObject
{
    Q_OBJECT

private slots:
    void controls();
    void everyControlIsNamedAndEveryCaptionFits();
};

void tst_MapRotationPage::controls()
{
    MapRotationPage page;
    auto* rotation = page.findChild<QListWidget*>("RotateMapListBox");
    QVERIFY(rotation);
    QCOMPARE(rotation->count(), 0);
    QCOMPARE(rotation->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(!rotation->isSortingEnabled());

    auto* maps = page.findChild<QListWidget*>("MapsListBox");
    QStringList expected;
    for (int i = 1; i <= 4; ++i)
        expected << QStringLiteral("q3ctf%1").arg(i);
    for (int i = 1; i <= 19; ++i)
        expected << QStringLiteral("q3dm%1").arg(i);
    for (int i = 1; i <= 6; ++i)
        expected << QStringLiteral("q3tourney%1").arg(i);
    for (int i = 1; i <= 3; ++i)
        expected << QStringLiteral("q3wctf%1").arg(i);
    QStringList shown;
    for (int row = 0; row < maps->count(); ++row)
        shown << maps->item(row)->text();
    QCOMPARE(shown, expected);

    const QList<QPair<QString, QString>> arrows{{"SpeedButton2", "Add Selected"},
                                                {"SpeedButton3", "Remove Selected"},
                                                {"SpeedButton1", "Add All"},
                                                {"SpeedButton4", "Remove All"}};
    for (const auto& [name, hint] : arrows)
        QCOMPARE(page.findChild<QPushButton*>(name)->toolTip(), hint);
    auto* preview = page.findChild<QLabel*>("MapImage");
    QVERIFY(preview->isHidden());
    QCOMPARE(preview->size(), QSize(153, 123));
    QVERIFY(page.findChild<QPushButton*>("SpeedButton5")->isHidden());
}

void tst_MapRotationPage::everyControlIsNamedAndEveryCaptionFits()
{
    MapRotationPage page;
    page.show();
    const QStringList unnamed = controlsWithoutAccessibleName(&page);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(", "))));
    const QStringList clipped = clippedCaptions(&page);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String(", "))));
}

QTEST_MAIN(tst_MapRotationPage)
#include "tst_maprotationpage.moc"
