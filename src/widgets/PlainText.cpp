/*
 * Forces plain text on labels that would guess their format, and escapes text for tool tips.
 */
#include "widgets/PlainText.h"

#include <QLabel>

namespace PlainText {

void fixLabels(QWidget* root)
{
    QList<QLabel*> labels = root->findChildren<QLabel*>();
    // findChildren does not include root itself, so a label passed as root is added by hand.
    if (auto* self = qobject_cast<QLabel*>(root))
        labels << self;
    for (QLabel* label : std::as_const(labels)) {
        if (label->textFormat() == Qt::AutoText)
            label->setTextFormat(Qt::PlainText);
    }
}

QString toolTip(const QString& text)
{
    // white-space:pre keeps runs of blanks and line breaks that HTML would collapse.
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace PlainText
