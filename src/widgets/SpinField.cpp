/*
 * Combines a QLineEdit with two auto-repeating arrow buttons. Typed keys pass through an event
 * filter that beeps on disallowed characters and on text past maxLength; pasted or dropped text
 * goes through SpinFieldValidator, and both checks use isAllowedCharacter. The arrows and the Up
 * and Down keys step the parsed value by one, and leaving the field clips an out-of-range value.
 * Every text change emits changed and records the new length, which lets the validator accept
 * edits that shorten an over-long text.
 */
#include "widgets/SpinField.h"

#include "widgets/IntegerText.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace {

// The decimal point is taken from the current locale, so "," is allowed where the locale uses it.
// Text holding it still parses as no integer.
bool isAllowedCharacter(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
           c == QLatin1Char('-') || QLocale().decimalPoint() == QString(c);
}

// Guards what reaches the field other than by typed keys (paste, drag and drop): the same characters
// as typing, and no more than the typing limit. Texts set by the program are not checked by Qt.
class SpinFieldValidator : public QValidator
{
public:
    SpinFieldValidator(const SpinField* field, QObject* parent) : QValidator(parent), m_field(field) {}

    State validate(QString& input, int&) const override
    {
        if (!std::all_of(input.cbegin(), input.cend(), isAllowedCharacter))
            return Invalid;
        const int limit = m_field->maxLength();
        // Example: limit 5 and a stored 8-character text. Deleting down to 7 passes, since 7 is
        // not above the previous 8, but pasting up to 9 is refused.
        if (limit > 0 && input.size() > limit && input.size() > m_previousLength)
            return Invalid;
        return Acceptable;
    }

    void setPreviousLength(qsizetype length) { m_previousLength = length; }

private:
    const SpinField* m_field;
    qsizetype m_previousLength = 0;
};

} // namespace

SpinField::SpinField(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    // Parented to the line edit, so it is deleted with it.
    auto* validator = new SpinFieldValidator(this, m_edit);
    m_edit->setValidator(validator);
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    // Focus given to the wrapper goes to the line edit.
    setFocusPolicy(m_edit->focusPolicy());

    for (QToolButton* button : {m_up, m_down}) {
        // The arrow buttons never take focus, so clicking them leaves the caret in the field.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setFixedWidth(16);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setAccessibleName(tr("Up"));
    m_down->setAccessibleName(tr("Down"));

    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_edit);
    row->addLayout(arrows);
    setSizePolicy(m_edit->sizePolicy());

    connect(m_up, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
    // The length is recorded after every change, whatever its source, so the validator compares
    // against the text now shown.
    connect(m_edit, &QLineEdit::textChanged, this, [this, validator](const QString& text) {
        validator->setPreviousLength(text.size());
        emit changed();
    });

    // Both bounds are still 0 here, which means no range, so 0 is set unclipped.
    setValue(0);
}

void SpinField::setMinimum(int minimum)
{
    // Setting a bound does not clip the current text; that waits until focus leaves or the next
    // setValue.
    m_minimum = minimum;
}

void SpinField::setMaximum(int maximum)
{
    m_maximum = maximum;
}

void SpinField::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void SpinField::setMaxLength(int length)
{
    // A negative length is stored as 0, meaning no limit.
    m_maxLength = std::max(0, length);
}

int SpinField::value() const
{
    // Any text parseInteger rejects, including empty text or text with a decimal point, reads as
    // the minimum.
    return parseInteger(m_edit->text()).value_or(m_minimum);
}

void SpinField::setValue(int value)
{
    setText(QString::number(clipped(value)));
}

QString SpinField::text() const
{
    return m_edit->text();
}

void SpinField::setText(const QString& text)
{
    // QLineEdit emits nothing when the text stays the same, so neither do we.
    m_edit->setText(text);
}

bool SpinField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit)
        return QWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            if (!m_edit->isReadOnly())
                step(key->key() == Qt::Key_Up ? 1 : -1);
            // Up and Down are consumed even when the field is read-only, so they never reach the
            // line edit.
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Return and Enter beep and stop here, so the line edit never sees them.
            QApplication::beep();
            return true;
        }
        // Printable characters are limited; control keys (editing, shortcuts, Tab) pass.
        const QString typed = key->text();
        const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        // A text starting below the space character is a control character, such as Backspace or
        // Tab, and passes on to the line edit.
        if (shortcut || typed.isEmpty() || typed.at(0) < QLatin1Char(' '))
            break;
        if (!std::all_of(typed.cbegin(), typed.cend(), isAllowedCharacter)) {
            QApplication::beep();
            return true;
        }
        // Typing replaces the selection, so only unselected characters count toward the limit.
        // Example: 5 characters with 2 selected keep 3; with maxLength 4, one typed character is
        // allowed and two are refused.
        const qsizetype kept = m_edit->text().size() - m_edit->selectedText().size();
        if (m_maxLength > 0 && kept + typed.size() > m_maxLength) {
            QApplication::beep();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        // A screen reader announces the inner field; give it the name the field is known by.
        if (m_edit->accessibleName().isEmpty()) {
            if (QAccessibleInterface* self = QAccessible::queryAccessibleInterface(this))
                m_edit->setAccessibleName(self->text(QAccessible::Name));
        }
        break;
    case QEvent::FocusOut: {
        // Unparsable text reads as the minimum, which is always in range, so such text is left as
        // typed.
        const int current = value();
        if (clipped(current) != current)
            setValue(current);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void SpinField::step(int delta)
{
    // Summing in 64 bits and clamping to the int range keeps a step past the largest int from
    // wrapping round; setValue then clips to the range.
    const qint64 stepped = qint64(value()) + delta;
    const qint64 bounded =
        std::clamp<qint64>(stepped, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    setValue(int(bounded));
}

int SpinField::clipped(int value) const
{
    if (!hasRange())
        return value;
    // Ordering the bounds lets a minimum above the maximum still clamp correctly, since std::clamp
    // needs low not above high. Example: minimum 10 and maximum 1 clamp into 1 to 10.
    return std::clamp(value, std::min(m_minimum, m_maximum), std::max(m_minimum, m_maximum));
}
