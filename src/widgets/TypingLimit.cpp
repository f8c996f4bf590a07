#include "widgets/TypingLimit.h"

#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace {
class TypingLimitValidator : public QValidator
{
public:
    TypingLimitValidator(QLineEdit* field, int maxCharacters)
        : QValidator(field), m_field(field), m_inner(field->validator()), m_max(maxCharacters)
    {}

    State validate(QString& input, int& position) const override
    {
        // An over-long text the program put there may still be shortened.
        if (input.size() > m_max && !(m_field && input.size() < m_field->text().size()))
            return Invalid;
        // A check set before this one still holds.
        return m_inner ? m_inner->validate(input, position) : Acceptable;
    }

private:
    QPointer<QLineEdit> m_field;
    QPointer<const QValidator> m_inner;
    int m_max;
};
} // namespace

void limitTyping(QLineEdit* field, int maxCharacters)
{
    field->setValidator(new TypingLimitValidator(field, maxCharacters));
}
