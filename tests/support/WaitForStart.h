#pragma once

#include "platform/ServerStarter.h"

#include <QObject>
#include <QTest>

// The outcome of one start, waited for; code stays kNotAnswered when none came in time.
struct StartOutcome
{
    static constexpr int kNotAnswered = -1000;

    int code = kNotAnswered;
    StartedServer server;
};

// Starts through `starter` and runs the event loop until it answers.
template <typename... Args> StartOutcome waitForStart(ServerStarter& starter, const Args&... arguments)
{
    StartOutcome outcome;
    bool answered = false;
    QObject context;
    starter.start(arguments..., &context, [&](int code, const StartedServer& server) {
        outcome.code = code;
        outcome.server = server;
        answered = true;
    });
    // A start that does not answer in time keeps code at kNotAnswered; its late answer is dropped
    // with `context`.
    static_cast<void>(QTest::qWaitFor([&] { return answered; }, 60000));
    return outcome;
}
