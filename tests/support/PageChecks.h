#pragma once

#include <QStringList>

class QWidget;

// Names of the controls on a page that offer no accessible name to assistive tools.
QStringList controlsWithoutAccessibleName(QWidget* page);
// Names of the labels, buttons and group boxes whose caption does not fit the space they have.
QStringList clippedCaptions(QWidget* page);
