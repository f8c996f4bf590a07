/*
 * Drives a page under test through a script of text steps, each a verb, a colon and an argument.
 * The constructor puts the page beside a spare line edit in a window of its own and waits until
 * that window is active, so focus and keys reach the page. The spare line edit is where leave
 * sends focus. Steps act on the page's widgets by object name, read and write settings through
 * SettingsStore, and check the statusMessage texts the page has emitted since the driver was made.
 */
#include "PageDriver.h"

#include "settings/store/SettingsStore.h"
#include "widgets/SpinField.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <QWindow>

namespace {
// The default for missing settings and statuses; it starts with a control character, so absent can
// be told apart from a stored empty value.
const QString Absent = QStringLiteral("\x01absent");

// Spin fields are checked first; any other widget falls back to its text property, which gives an
// empty string when the widget has none.
QString shownText(QWidget* w)
{
    if (auto* spin = qobject_cast<SpinField*>(w))
        return spin->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    return w->property("text").toString();
}
} // namespace

PageDriver::PageDriver(QWidget* page)
    : m_page(page), m_neighbour(new QLineEdit), m_status(page, SIGNAL(statusMessage(QString)))
{
    auto* layout = new QHBoxLayout(&m_window);
    layout->addWidget(page);
    layout->addWidget(m_neighbour);
    m_neighbour->setObjectName(QStringLiteral("Neighbour"));
    m_window.show();
    m_window.activateWindow();
    if (!QTest::qWaitForWindowActive(&m_window))
        qWarning("page window did not become active");
}

PageDriver::~PageDriver()
{
    m_window.hide();
}

QWidget* PageDriver::widget(const QString& name) const
{
    auto* found = m_page->findChild<QWidget*>(name);
    if (!found)
        qWarning("no widget %s", qPrintable(name));
    return found;
}

QStringList PageDriver::statuses() const
{
    QStringList texts;
    for (const QList<QVariant>& arguments : m_status)
        texts << arguments.at(0).toString();
    return texts;
}

void PageDriver::run(const QStringList& script)
{
    for (const QString& action : script) {
        const bool ok = step(action);
        // Stops at the first step that returns false or that already recorded a failure, and names
        // that step's text.
        if (!ok || QTest::currentTestFailed()) {
            QTest::qFail(qPrintable("step failed: " + action), __FILE__, __LINE__);
            return;
        }
    }
}

bool PageDriver::step(const QString& action)
{
    // The verb is the text before the first colon and the argument is all the rest, so for
    // tick:List:Item one the argument is List:Item one.
    const QString verb = action.section(QLatin1Char(':'), 0, 0);
    const QString arg = action.section(QLatin1Char(':'), 1);
    // Splits at the first equals sign only, so expect:Group/Key=a=b checks Group/Key against a=b.
    // The part of the key after its first slash is the setting's name within the group.
    const auto keyValue = [&](QString* key, QString* value) {
        *key = arg.section(QLatin1Char('='), 0, 0);
        *value = arg.section(QLatin1Char('='), 1);
    };

    if (verb == QLatin1String("select") || verb == QLatin1String("focus")) {
        QWidget* w = widget(arg);
        if (!w)
            return false;
        w->setFocus(Qt::OtherFocusReason);
        if (verb == QLatin1String("select"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        return w->isAncestorOf(QApplication::focusWidget()) || w == QApplication::focusWidget();
    }
    if (verb == QLatin1String("type")) {
        QTest::keyClicks(QApplication::focusWidget(), arg);
        return true;
    }
    if (verb == QLatin1String("key")) {
        static const QHash<QString, Qt::Key> keys{{"Up", Qt::Key_Up},
                                                  {"Down", Qt::Key_Down},
                                                  {"Backspace", Qt::Key_Backspace},
                                                  {"Return", Qt::Key_Return},
                                                  {"Space", Qt::Key_Space}};
        if (!keys.contains(arg))
            return false;
        QTest::keyClick(QApplication::focusWidget(), keys.value(arg));
        return true;
    }
    if (verb == QLatin1String("click")) {
        QWidget* w = widget(arg);
        if (!w)
            return false;
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
        return true;
    }
    if (verb == QLatin1String("up") || verb == QLatin1String("down")) {
        auto* spin = qobject_cast<SpinField*>(widget(arg));
        if (!spin)
            return false;
        QTest::mouseClick(verb == QLatin1String("up") ? spin->upButton() : spin->downButton(),
                          Qt::LeftButton);
        return true;
    }
    if (verb == QLatin1String("tick")) {
        auto* list = qobject_cast<QListWidget*>(widget(arg.section(QLatin1Char(':'), 0, 0)));
        if (!list)
            return false;
        const auto items = list->findItems(arg.section(QLatin1Char(':'), 1), Qt::MatchExactly);
        // Exactly one item with the text is required, so a duplicate or missing entry fails the
        // step.
        if (items.size() != 1)
            return false;
        list->scrollToItem(items.first());
        const QRect rect = list->visualItemRect(items.first());
        // The tick box sits at the left end of the entry.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 9, rect.center().y()));
        return true;
    }
    if (verb == QLatin1String("leave")) {
        m_neighbour->setFocus(Qt::TabFocusReason);
        return m_neighbour->hasFocus();
    }
    if (verb == QLatin1String("hover")) {
        QWidget* w = widget(arg);
        if (!w)
            return false;
        // Through the window, so the move reaches whatever lies under the pointer, as a real one.
        QWindow* window = m_window.windowHandle();
        // Two nearby positions make at least one move a real change of position, so the widget
        // under the pointer gets a move event.
        for (int x : {4, 6})
            QTest::mouseMove(window, window->mapFromGlobal(w->mapToGlobal(QPoint(x, w->height() / 2))));
        return true;
    }
    if (verb == QLatin1String("expect") || verb == QLatin1String("absent")) {
        QString key, value;
        keyValue(&key, &value);
        const QString stored = SettingsStore().ReadValue(key.section(QLatin1Char('/'), 0, 0),
                                                         key.section(QLatin1Char('/'), 1), Absent);
        // absent ignores any value in the step and passes only when the key is missing from the
        // store.
        if (verb == QLatin1String("absent"))
            value = Absent;
        if (stored != value)
            qWarning("%s: stored %s", qPrintable(action), qPrintable(stored));
        return stored == value;
    }
    if (verb == QLatin1String("store")) {
        QString key, value;
        keyValue(&key, &value);
        SettingsStore().WriteValue(key.section(QLatin1Char('/'), 0, 0), key.section(QLatin1Char('/'), 1),
                                   value);
        return true;
    }
    if (verb == QLatin1String("status")) {
        const QStringList texts = statuses();
        // Only the last status counts; when there is none, the sentinel is compared instead, so
        // status with any expected text fails.
        const QString last = texts.isEmpty() ? Absent : texts.last();
        if (last != arg)
            qWarning("%s: last status %s", qPrintable(action), qPrintable(last));
        return last == arg;
    }
    // Passes only if the page has emitted no status at all since the driver was made.
    if (verb == QLatin1String("nostatus"))
        return m_status.isEmpty();
    if (verb == QLatin1String("text") || verb == QLatin1String("index") || verb == QLatin1String("enabled")) {
        QString name, value;
        keyValue(&name, &value);
        QWidget* w = widget(name);
        if (!w)
            return false;
        // index reads a combo box's current index; for any other widget the value read stays
        // empty.
        QString actual;
        if (verb == QLatin1String("text"))
            actual = shownText(w);
        else if (verb == QLatin1String("enabled"))
            actual = w->isEnabled() ? QStringLiteral("1") : QStringLiteral("0");
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            actual = QString::number(combo->currentIndex());
        if (actual != value)
            qWarning("%s: shows %s", qPrintable(action), qPrintable(actual));
        return actual == value;
    }
    qWarning("unknown step %s", qPrintable(action));
    return false;
}
