#pragma once

#include "platform/ConsoleFinder.h"

// A finder that looks nowhere: it answers with the console it was told of (none at first) and
// counts what it was asked.
class FakeConsoleFinder : public ConsoleFinder
{
    Q_OBJECT
public:
    using ConsoleFinder::ConsoleFinder;

    // The console's target from now on; an empty one means there is no console.
    void setConsole(const QString& target) { m_target = target; }

    void probe(QObject* context, std::function<void(bool found)> done) override;
    void locate(QObject* context, std::function<void(const QString& target)> done) override;

    int probes() const { return m_probes; }
    int locates() const { return m_locates; }

private:
    QString m_target;
    int m_probes = 0;
    int m_locates = 0;
};
