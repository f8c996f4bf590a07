#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// An integer field with up and down arrows. Unlike QSpinBox it lets the user type anything made of
// digits, signs and the decimal separator and only clips to the range when the focus leaves; the
// value of a text that is no integer is the minimum. Equal minimum and maximum mean no range.
class SpinField : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit SpinField(QWidget* parent = nullptr);

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    void setMinimum(int minimum);
    void setMaximum(int maximum);
    void setRange(int minimum, int maximum);
    bool hasRange() const { return m_minimum != m_maximum; }

    // Characters the user may type; 0 means no limit.
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length);

    // The text as an integer, or the minimum when it is none.
    int value() const;
    // Sets the value clipped into the range.
    void setValue(int value);

    QString text() const;
    // Sets the text as it stands (the loader and tests use it); no clipping.
    void setText(const QString& text);

    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    // Every change of the text, typed or set.
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(int delta);
    int clipped(int value) const;

    QLineEdit* m_edit;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_maxLength = 0;
};
