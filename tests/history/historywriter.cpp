// A separate program that records into a history store, for tests that need another
// process: several writers at once, or a writer killed right after a commit.
//   history-writer LOCAL_FILE URL COUNT TAG [--hold]
// URL may be "-" for none. Prints "committed UUID" after each committed record and
// "pending N" at the end; with --hold it then waits for its standard input to close
// (bounded), so the test can kill it at a known point.
#include "shell/historystore.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5)
        return 2;
    const QString url = args.at(2) == QLatin1String("-") ? QString() : args.at(2);
    HistoryStore store(args.at(1), url);
    store.setRetryInterval(50);
    if (!store.open()) {
        std::fprintf(stderr, "open failed: %s\n", qPrintable(store.lastError()));
        return 1;
    }
    const int count = args.at(3).toInt();
    const QString tag = args.at(4);
    for (int i = 0; i < count; ++i) {
        WriteRecord r = WriteRecord::create();
        r.program = QStringLiteral("history-writer");
        r.path = QStringLiteral("batch");
        r.line = QStringLiteral("127.0.0.1:1502");
        r.deviceId = 1;
        r.productId = tag;
        r.registerName = QStringLiteral("Writer%1").arg(i);
        r.address = 0x0500 + (i % 256);
        r.written = {quint16(i)};
        r.readBack = {quint16(i)};
        r.outcome = WriteRecord::Outcome::Verified;
        if (!store.record(r)) {
            std::fprintf(stderr, "record failed: %s\n", qPrintable(store.lastError()));
            return 1;
        }
        std::printf("committed %s\n", qPrintable(r.id.toString(QUuid::WithoutBraces)));
        std::fflush(stdout);
    }
    store.forwardPending();
    std::printf("pending %d\n", store.pendingCount());
    std::fflush(stdout);
    if (args.contains(QStringLiteral("--hold"))) {
        // Until the test kills us, or at most 60 s.
        char c;
        alarm(60);
        while (read(0, &c, 1) > 0) {
        }
    }
    return 0;
}
