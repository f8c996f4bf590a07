#pragma once

#include <QString>
#include <stdexcept>

// A failure of the settings store. The handler that meets one ends there and shows text() in an
// error box; whatever it wrote before stays written.
class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }
    // True when only this one value is unusable (a password that cannot be opened, a value of
    // another type) while the rest of the store reads as before.
    bool concernsOneValue() const { return m_oneValue; }

    // The same failure with the reason the user can act on, on a line of its own.
    StoreError because(const QString& reason) const
    {
        if (reason.isEmpty())
            return *this;
        StoreError error(m_text + QLatin1Char('\n') + reason);
        error.m_oneValue = m_oneValue;
        return error;
    }

    static StoreError cannotCreateSection(const QString& section)
    {
        return StoreError(QStringLiteral("Failed to create key %1").arg(section));
    }
    static StoreError cannotWrite(const QString& name)
    {
        return StoreError(QStringLiteral("Failed to set data for '%1'").arg(name));
    }
    static StoreError cannotRead(const QString& name)
    {
        return StoreError(QStringLiteral("Failed to get data for '%1'").arg(name));
    }
    static StoreError cannotReadValue(const QString& name) { return oneValue(cannotRead(name)); }
    static StoreError wrongType(const QString& name)
    {
        return oneValue(StoreError(QStringLiteral("Invalid data type for '%1'").arg(name)));
    }
    static StoreError notAnInteger(const QString& text)
    {
        return StoreError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    }

private:
    static StoreError oneValue(StoreError error)
    {
        error.m_oneValue = true;
        return error;
    }

    QString m_text;
    bool m_oneValue = false;
};
