#pragma once

#include <QIcon>
#include <QPixmap>

// The server manager's own pictures, drawn at run time so they stay sharp and need no files. Here
// rather than in shell, so that the packaging tool can draw the menu icon too.
namespace ShellPictures {
QIcon programIcon();
QIcon openPicture();
QIcon sparePicture();
QIcon propertiesPicture();
QIcon launchPicture();
QPixmap splashPicture(const QSize& size);
} // namespace ShellPictures
