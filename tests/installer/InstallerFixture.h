#pragma once

#include "TempUser.h"

#include "installer/InstallerWindow.h"
#include "ui_InstallerWindow.h"

#include <QStackedWidget>
#include <QTest>

inline QString pageName(const installer::TForm1& window)
{
    return window.ui()->Notebook->currentWidget()->objectName();
}

inline void click(QWidget* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}
