/*
 * refuseTyping installs a validator that asks a TypingProblem for the reason a text is
 * unacceptable. With no reason, any validator the field had before still decides. With a reason,
 * the edit is refused and a message box naming the setting and the reason is queued. The box shows
 * after the current event, and only if the field's text by then has no problem.
 */
#include "widgets/TypingRefusal.h"

#include "widgets/MessageBoxes.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QValidator>

namespace {
class RefusingValidator : public QValidator
{
public:
    RefusingValidator(QLineEdit* field, const QString& setting, TypingProblem problem)
        : QValidator(field), m_field(field), m_inner(field->validator()), m_setting(setting),
          m_problem(std::move(problem))
    {}

    State validate(QString& input, int& position) const override
    {
        // An empty reason means the text has no problem.
        const QString reason = m_problem(input);
        if (reason.isEmpty())
            return m_inner ? m_inner->validate(input, position) : Acceptable;
        // The box waits until the field is done: a refused edit leaves the old text there, while a
        // text the program set stays and needs no box.
        if (!m_boxPending) {
            m_boxPending = true;
            // The timer is tied to the validator, so the call is dropped if the validator is
            // deleted; m_field is a QPointer and is checked in case the field is gone.
            QTimer::singleShot(0, this, [this, reason] {
                m_boxPending = false;
                if (m_field && m_problem(m_field->text()).isEmpty())
                    MessageBoxes::showMessage(m_field->window(),
                                              QStringLiteral("\"%1\" cannot take this text: it %2. "
                                                             "The field keeps its earlier text.")
                                                  .arg(m_setting, reason));
            });
        }
        return Invalid;
    }

private:
    QPointer<QLineEdit> m_field;
    QPointer<const QValidator> m_inner;
    QString m_setting;
    TypingProblem m_problem;
    // mutable because validate is const yet must record that a box is pending.
    mutable bool m_boxPending = false;
};
} // namespace

void refuseTyping(QLineEdit* field, const QString& setting, TypingProblem problem)
{
    field->setValidator(new RefusingValidator(field, setting, std::move(problem)));
}
