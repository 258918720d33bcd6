// Information messages per second through the installed log handler, written by
// four threads at once into a temporary log folder (each line is opened, written,
// flushed and closed on its own). A console listener is connected, as in the
// program, so the hand-over to the GUI thread is part of the cost.
#include "shell/logsink.h"
#include "shell/messagehandler.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    MessageLog::setLogRoot(dir.path());

    constexpr int Threads = 4;
    constexpr int PerThread = 20000;
    long long consoleLines = 0;
    QObject::connect(LogSink::instance(), &LogSink::informationLine, &app,
                     [&consoleLines](const QString &) { ++consoleLines; });

    const QtMessageHandler previous = qInstallMessageHandler(messageHandler);
    std::atomic<bool> go{false};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back(QThread::create([&go, t]() {
            while (!go.load())
                QThread::yieldCurrentThread();
            for (int i = 0; i < PerThread; ++i)
                qInfo("[SEND DATA] thread %d message %d 01 17 00 10 00 08 00 10 00 02 04", t, i);
        }));
        threads.back()->start();
    }

    QElapsedTimer timer;
    timer.start();
    go.store(true);
    for (auto &thread : threads)
        thread->wait();
    const qint64 elapsedNs = timer.nsecsElapsed();
    qInstallMessageHandler(previous);

    // Deliver the queued console lines, bounded, so the count can be reported.
    const long long total = static_cast<long long>(Threads) * PerThread;
    for (int round = 0; round < 1000 && consoleLines < total; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);

    const double seconds = double(elapsedNs) / 1e9;
    std::printf("log.threads: %d\n", Threads);
    std::printf("log.messages: %lld\n", total);
    std::printf("log.info_per_s: %.0f\n", double(total) / seconds);
    std::printf("log.console_lines_delivered: %lld\n", consoleLines);
    return consoleLines == total ? 0 : 1;
}
