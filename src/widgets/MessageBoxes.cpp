/*
 * Both kinds of box go through one helper, which builds a modal QMessageBox with an OK button, the
 * application display name as its title, and plain text.
 */
#include "widgets/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace {
void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, QApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
    // Boxes quote file names, stored values and console lines: never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setObjectName(icon == QMessageBox::Critical ? QStringLiteral("ErrorBox")
                                                    : QStringLiteral("MessageBox"));
    // exec blocks until OK is pressed or the box is closed.
    box.exec();
}
} // namespace

void MessageBoxes::showMessage(QWidget* parent, const QString& text)
{
    showBox(parent, QMessageBox::NoIcon, text);
}

void MessageBoxes::showError(QWidget* parent, const QString& text)
{
    showBox(parent, QMessageBox::Critical, text);
}
