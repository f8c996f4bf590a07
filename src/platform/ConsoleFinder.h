#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Finds the dedicated server's console. Every call looks afresh; nothing is kept between calls.
// Answers arrive from the event loop, never while the call runs.
class ConsoleFinder : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Is there a console at all? The cheap check made while waiting for a server.
    virtual void probe(QObject* context, std::function<void(bool found)> done) = 0;

    // Finds the console's input, brings it forward and gives its target for typing; an empty target
    // when any step fails. `done` is not called once `context` is gone.
    virtual void locate(QObject* context, std::function<void(const QString& target)> done) = 0;
};
