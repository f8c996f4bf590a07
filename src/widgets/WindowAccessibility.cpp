#include "widgets/WindowAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {
// Asked for each class of a widget from the most derived one up; a main window or a dialog has
// been answered by Qt before its chain reaches QWidget.
QAccessibleInterface* plainWindow(const QString& className, QObject* object)
{
    if (className != QLatin1String("QWidget") || !object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (!widget->isWindow() || widget->windowType() == Qt::ToolTip || widget->windowType() == Qt::Popup)
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}
} // namespace

void WindowAccessibility::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(plainWindow);
        return true;
    }();
    Q_UNUSED(installed);
}
