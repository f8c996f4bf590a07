#pragma once

#include <QIcon>
#include <QPixmap>

// The installer's own pictures, drawn at run time so they need no files.
namespace installer::InstallerPictures {
QIcon windowIcon();
// The icon pair that takes turns beside the page titles.
QPixmap turnIcon(bool second);
// The large picture of the two folder pages.
QPixmap pagePicture();
} // namespace installer::InstallerPictures
