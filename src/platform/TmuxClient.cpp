/*
 * Starts one tmux client process per call and reports its success and standard output through a
 * callback from the event loop. Each client is a child of this object, carries its own deadline
 * timer and deletes itself after it reports, so only clients still running remain for the
 * destructor to stop.
 */
#include "platform/TmuxClient.h"

#include <QProcess>
#include <QTimer>

#include <memory>

TmuxClient::TmuxClient(QObject* parent) : QObject(parent) {}

TmuxClient::~TmuxClient()
{
    for (QProcess* process : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
        // Disconnecting first keeps finished from calling a callback while this object is being
        // destroyed.
        process->disconnect();
        process->kill();
        process->waitForFinished(1000);
    }
}

void TmuxClient::run(const QStringList& arguments, Done done)
{
    auto* process = new QProcess(this);
    // The client gets no terminal input to read.
    process->setStandardInputFile(QProcess::nullDevice());
    auto* deadline = new QTimer(process);
    deadline->setSingleShot(true);
    // The timer is a child of the process and is deleted with it. A kill ends in finished with a
    // crash status, which reports ok == false.
    connect(deadline, &QTimer::timeout, process, &QProcess::kill);

    // Reports once: a client that cannot start gives only errorOccurred, any other end gives finished.
    auto report = std::make_shared<Done>(std::move(done));
    connect(process, &QProcess::finished, this, [process, report](int exitCode, QProcess::ExitStatus status) {
        const bool ok = status == QProcess::NormalExit && exitCode == 0;
        const QByteArray output = process->readAllStandardOutput();
        process->deleteLater();
        (*report)(ok, output);
    });
    connect(process, &QProcess::errorOccurred, this, [process, report](QProcess::ProcessError error) {
        // Other errors, such as a crash, are followed by finished, which reports them.
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        (*report)(false, {});
    });
    deadline->start(kTimeoutMs);
    process->start(QStringLiteral("tmux"), arguments);
}
