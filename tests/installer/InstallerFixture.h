/*
 * Helpers for installer tests: the object name of the page the installer window's Notebook stack
 * currently shows, and a left mouse click on a widget.
 */
#pragma once

#include "NamedControl.h"
#include "TempUser.h"

#include "installer/InstallerWindow.h"

#include <QStackedWidget>
#include <QTest>

inline QString pageName(const installer::TForm1& window)
{
    return control<QStackedWidget>(&window, QStringLiteral("Notebook"))->currentWidget()->objectName();
}

inline void click(QWidget* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}
