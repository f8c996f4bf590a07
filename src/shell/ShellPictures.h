#pragma once

#include <QIcon>
#include <QPixmap>

// The program's own pictures, drawn at run time so they stay sharp and need no files.
namespace ShellPictures {
QIcon programIcon();
QIcon openPicture();
QIcon sparePicture();
QIcon propertiesPicture();
QIcon launchPicture();
QPixmap splashPicture(const QSize& size);
} // namespace ShellPictures
