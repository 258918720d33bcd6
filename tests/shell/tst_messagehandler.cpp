/*
 * Passes messages to messageHandler() and reads back what lands on disk: information messages go
 * to log.txt, and also as a signal to the console, while the other types go to debug.txt, both in
 * a folder named after the day. init() gives each test its own log root, a fixed clock and fresh
 * counters, so whole lines can be compared byte for byte. The time travels from setNow() through
 * s_nowMs and fixedNow() to the handler. The size tests fill a file beforehand and then send a
 * counted number of messages, because the handler looks at the size only at intervals. The thread
 * tests check that lines stay whole and that the console signal arrives in the main thread.
 */
#include "shell/logsink.h"
#include "shell/messagehandler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// The handler's clock in these tests; read by every logging thread.
std::atomic<qint64> s_nowMs{0};

// This and setNow() both work in local time, so the date and time set come back the same in
// whatever time zone the tests run.
QDateTime fixedNow()
{
    return QDateTime::fromMSecsSinceEpoch(s_nowMs.load());
}

void setNow(const QDate &date, const QTime &time)
{
    s_nowMs.store(QDateTime(date, time).toMSecsSinceEpoch());
}

// Calls the handler directly, so neither Qt's category filters nor the installed handler play a
// part.
void logInfo(const QString &text)
{
    messageHandler(QtInfoMsg, QMessageLogContext(), text);
}

void logDebug(const QString &text)
{
    messageHandler(QtDebugMsg, QMessageLogContext(), text);
}

// A missing file and an empty one both give an empty array, so tests that need to tell them apart
// use QFile::exists(). The file is not opened in text mode, which keeps "\r\n" visible on Windows.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// resize() brings the file to its size without the test having to write the content. A failed
// QVERIFY here leaves only this helper: the test is marked as failed but its next lines still run.
void makeFile(const QString &path, qint64 size)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size));
}

const QDate Day(2024, 1, 31);
// The 45 milliseconds have to appear as 045 in the file, which pins the padding to three digits.
const QTime Moment(10, 20, 30, 45);

} // namespace

class tst_MessageHandler : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaultRootIsTheExecutablesFolder();
    void informationLine();
    void otherLevels_data();
    void otherLevels();
    void textPassesThroughUtf8_data();
    void textPassesThroughUtf8();
    void installedHandlerTakesQtMessages();
    void newDayNewFolder();
    void rotationOfLargeLog();
    void noRotationOfSmallLog();
    void deletionOfLargeDebugFile();
    void twoThreadsAtOnce();
    void consoleLinesArriveInGuiThread();
    void unusableFolderLosesLinesQuietly();

private:
    // Worked out at each call because the result depends on the log root, which init() and some
    // tests change.
    QString day() const { return MessageLog::dayDirectory(Day); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
};

void tst_MessageHandler::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    MessageLog::setLogRoot(m_dir->path());
    MessageLog::setClock(&fixedNow);
    // The message counts outlive a single test. Without the reset, the message at which a size
    // check falls would depend on which tests ran before.
    MessageLog::resetCounters();
    setNow(Day, Moment);
}

void tst_MessageHandler::cleanup()
{
    MessageLog::setClock(nullptr);
    // Take the root back before the directory is removed. An empty root stands for the
    // executable's folder.
    MessageLog::setLogRoot(QString());
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

void tst_MessageHandler::defaultRootIsTheExecutablesFolder()
{
    MessageLog::setLogRoot(QString());
    QCOMPARE(MessageLog::logRoot(), QCoreApplication::applicationDirPath());
    QCOMPARE(MessageLog::dayDirectory(Day),
             QDir::toNativeSeparators(QCoreApplication::applicationDirPath()
                                      + QStringLiteral("/log/20240131")));
}

void tst_MessageHandler::informationLine()
{
    QStringList console;
    // Sender and receiver share a thread here, so the lambda runs inside logInfo() and the list is
    // filled when that returns. The connection must be cut before the function ends, because the
    // lambda refers to a local variable while the test object lives on.
    const auto connection = connect(LogSink::instance(), &LogSink::informationLine, this,
                                    [&console](const QString &text) { console << text; });
    logInfo(QStringLiteral("abc"));
    disconnect(connection);

    QCOMPARE(day(), QDir::toNativeSeparators(m_dir->path() + QStringLiteral("/log/20240131")));
    QCOMPARE(readAll(day() + QStringLiteral("/log.txt")),
             QByteArray("[2024/01/31 10:20:30:045][INFO] abc\r\n"));
    QVERIFY(!QFile::exists(day() + QStringLiteral("/debug.txt")));
    // The console gets the text alone, not the line.
    QCOMPARE(console, QStringList{QStringLiteral("abc")});
}

void tst_MessageHandler::otherLevels_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<QByteArray>("expected");

    // The source part is file, line and function with single spaces between them. With both names
    // empty the spaces remain, so the time is followed by two spaces, 0 and one more space before
    // the bracket.
    QTest::newRow("debug without source") << int(QtDebugMsg) << QByteArray() << 0
                                          << QByteArray()
                                          << QByteArray("[2024/01/31 10:20:30:045  0 ][Debug]abc");
    QTest::newRow("warning with source")
        << int(QtWarningMsg) << QByteArray("page.cpp") << 42 << QByteArray("void Page::set()")
        << QByteArray("[2024/01/31 10:20:30:045 page.cpp 42 void Page::set()][Warning]abc");
    QTest::newRow("critical") << int(QtCriticalMsg) << QByteArray("a.cpp") << 7 << QByteArray("f")
                              << QByteArray("[2024/01/31 10:20:30:045 a.cpp 7 f][Critical]abc");
    // Given straight to the handler, this type is just a value; the abort that qFatal() brings
    // about does not happen, so the test can go on.
    QTest::newRow("fatal") << int(QtFatalMsg) << QByteArray() << 0 << QByteArray()
                           << QByteArray("[2024/01/31 10:20:30:045  0 ][Fatal]abc");
    // 42 matches no QtMsgType. The level stays empty, as "[]", but the message is still written to
    // debug.txt.
    QTest::newRow("unknown type") << 42 << QByteArray() << 0 << QByteArray()
                                  << QByteArray("[2024/01/31 10:20:30:045  0 ][]abc");
}

void tst_MessageHandler::otherLevels()
{
    QFETCH(int, type);
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    QFETCH(QByteArray, function);
    QFETCH(QByteArray, expected);

    int consoleLines = 0;
    const auto connection = connect(LogSink::instance(), &LogSink::informationLine, this,
                                    [&consoleLines]() { ++consoleLines; });
    // Empty names become null pointers, as Qt passes them when a build records no source position.
    // The context stores only the pointers, so the byte arrays have to live until the handler
    // returns.
    const QMessageLogContext context(file.isEmpty() ? nullptr : file.constData(), line,
                                     function.isEmpty() ? nullptr : function.constData(),
                                     "default");
    messageHandler(QtMsgType(type), context, QStringLiteral("abc"));
    disconnect(connection);

    QCOMPARE(readAll(day() + QStringLiteral("/debug.txt")), expected + "\r\n");
    QVERIFY(!QFile::exists(day() + QStringLiteral("/log.txt")));
    QCOMPARE(consoleLines, 0);
}

void tst_MessageHandler::textPassesThroughUtf8_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("Chinese") << QStringLiteral("发送数据") << QByteArray("发送数据");
    // The explicit length of 5 keeps the zero and the "cd" behind it in the string. Without it,
    // fromUtf8() would stop at the zero and the case would test nothing.
    QTest::newRow("embedded zero ends the text")
        << QString::fromUtf8("ab\0cd", 5) << QByteArray("ab");
    // A text put into the line by QString::arg() ahead of other values would have its own markers
    // replaced; here they have to survive.
    QTest::newRow("markers stay as they are") << QStringLiteral("%1 %2") << QByteArray("%1 %2");
    QTest::newRow("send data line")
        << QStringLiteral("[SEND DATA] 01 17 00 10") << QByteArray("[SEND DATA] 01 17 00 10");
}

void tst_MessageHandler::textPassesThroughUtf8()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, written);
    logInfo(text);
    logDebug(text);
    QCOMPARE(readAll(day() + QStringLiteral("/log.txt")),
             "[2024/01/31 10:20:30:045][INFO] " + written + "\r\n");
    QCOMPARE(readAll(day() + QStringLiteral("/debug.txt")),
             "[2024/01/31 10:20:30:045  0 ][Debug]" + written + "\r\n");
}

void tst_MessageHandler::installedHandlerTakesQtMessages()
{
    const QtMessageHandler previous = qInstallMessageHandler(messageHandler);
    qInfo("through %s", "qInfo");
    qWarning("through qWarning");
    // The former handler goes back before the comparisons, so whatever is logged from here on no
    // longer reaches the files being checked.
    qInstallMessageHandler(previous);

    QCOMPARE(readAll(day() + QStringLiteral("/log.txt")),
             QByteArray("[2024/01/31 10:20:30:045][INFO] through qInfo\r\n"));
    const QByteArray debug = readAll(day() + QStringLiteral("/debug.txt"));
    // Only the start and the end are fixed. File, line and function lie between them and depend on
    // whether the build records source positions.
    QVERIFY2(debug.startsWith("[2024/01/31 10:20:30:045 ") &&
                 debug.endsWith("][Warning]through qWarning\r\n"),
             debug.constData());
}

void tst_MessageHandler::newDayNewFolder()
{
    // The two messages are one millisecond apart but on different days, so the folder has to be
    // chosen for each message and not once at the start.
    setNow(QDate(2024, 1, 31), QTime(23, 59, 59, 999));
    logInfo(QStringLiteral("late"));
    setNow(QDate(2024, 2, 1), QTime(0, 0, 0, 0));
    logInfo(QStringLiteral("early"));

    QCOMPARE(readAll(m_dir->filePath(QStringLiteral("log/20240131/log.txt"))),
             QByteArray("[2024/01/31 23:59:59:999][INFO] late\r\n"));
    QCOMPARE(readAll(m_dir->filePath(QStringLiteral("log/20240201/log.txt"))),
             QByteArray("[2024/02/01 00:00:00:000][INFO] early\r\n"));
}

void tst_MessageHandler::rotationOfLargeLog()
{
    // QFile does not create folders, so the day's folder has to exist before makeFile() can open
    // anything in it.
    QVERIFY(QDir().mkpath(day()));
    const QString log = day() + QStringLiteral("/log.txt");
    // One byte over the limit, so the size alone would call for rotation from the first message
    // on, and only the message count holds it back.
    makeFile(log, MessageLog::MaxFileSize + 1);
    // With log.0.txt and log.1.txt taken, log.2.txt is the first free name. Their 10 bytes are
    // checked at the end to show that neither was overwritten.
    makeFile(day() + QStringLiteral("/log.0.txt"), 10);
    makeFile(day() + QStringLiteral("/log.1.txt"), 10);

    const QByteArray prefix("[2024/01/31 10:20:30:045][INFO] ");
    qint64 appended = 0;
    for (int i = 1; i <= MessageLog::InfoCheckInterval; ++i) {
        logInfo(QStringLiteral("m%1").arg(i));
        // The 3 covers the "m" and the "\r\n". For i = 7 the line is 32 bytes of prefix, "m7" and
        // the line end: 32 + 1 + 3 = 36.
        appended += prefix.size() + QByteArray::number(i).size() + 3;
    }
    // Only every (interval + 1)-th message looks at the size.
    QVERIFY(QFile::exists(log));
    QVERIFY(!QFile::exists(day() + QStringLiteral("/log.2.txt")));

    const QByteArray last = "m" + QByteArray::number(MessageLog::InfoCheckInterval + 1);
    logInfo(QString::fromLatin1(last));
    // Here the "m" is already part of last, so only the two bytes of the line end are added.
    appended += prefix.size() + last.size() + 2;
    // That message is still written to log.txt, which then moves to the first free name.
    QVERIFY(!QFile::exists(log));
    const QByteArray rotated = readAll(day() + QStringLiteral("/log.2.txt"));
    QVERIFY(rotated.endsWith(prefix + last + "\r\n"));
    // The filler plus every line sent so far: nothing was lost or cut off by the move.
    QCOMPARE(rotated.size(), MessageLog::MaxFileSize + 1 + appended);
    QCOMPARE(readAll(day() + QStringLiteral("/log.0.txt")).size(), 10);
    QCOMPARE(readAll(day() + QStringLiteral("/log.1.txt")).size(), 10);

    logInfo(QStringLiteral("next"));
    QCOMPARE(readAll(log), QByteArray("[2024/01/31 10:20:30:045][INFO] next\r\n"));
}

void tst_MessageHandler::noRotationOfSmallLog()
{
    // Exactly at the limit is not above it.
    QVERIFY(QDir().mkpath(day()));
    const QString log = day() + QStringLiteral("/log.txt");
    const QByteArray line("[2024/01/31 10:20:30:045][INFO] x\r\n");
    // Leaves room for exactly the lines sent below. Each is 35 bytes, and the loop runs from 0 up
    // to and including the interval, so the last message is the one that checks the size and finds
    // it equal to MaxFileSize.
    makeFile(log, MessageLog::MaxFileSize - (MessageLog::InfoCheckInterval + 1) * line.size());
    for (int i = 0; i <= MessageLog::InfoCheckInterval; ++i)
        logInfo(QStringLiteral("x"));
    QCOMPARE(QFileInfo(log).size(), MessageLog::MaxFileSize);
    QVERIFY(!QFile::exists(day() + QStringLiteral("/log.0.txt")));
}

void tst_MessageHandler::deletionOfLargeDebugFile()
{
    QVERIFY(QDir().mkpath(day()));
    const QString debug = day() + QStringLiteral("/debug.txt");
    makeFile(debug, MessageLog::MaxFileSize + 1);

    // Information messages have a count of their own.
    for (int i = 0; i <= MessageLog::InfoCheckInterval; ++i)
        logInfo(QStringLiteral("i"));
    // These use up the interval without triggering a check, so the file is still too large
    // afterwards. If the information messages above counted too, it would have been deleted before
    // this point.
    for (int i = 1; i <= MessageLog::OtherCheckInterval; ++i)
        logDebug(QStringLiteral("d%1").arg(i));
    QVERIFY(QFileInfo(debug).size() > MessageLog::MaxFileSize);

    logDebug(QStringLiteral("last"));
    // Only the last line is left, so the old file is deleted before the message is written.
    // log.txt works the other way round: there the message goes into the old file first. No
    // numbered copy is kept either.
    QCOMPARE(readAll(debug), QByteArray("[2024/01/31 10:20:30:045  0 ][Debug]last\r\n"));
    QVERIFY(!QFile::exists(day() + QStringLiteral("/debug.0.txt")));
}

void tst_MessageHandler::twoThreadsAtOnce()
{
    // Both threads together write 6000 lines of at most 240 bytes, about 1.4 million bytes. That
    // has to stay within MaxFileSize, or log.txt would be rotated midway and the line count below
    // would no longer hold.
    constexpr int PerThread = 3000;
    std::atomic<bool> go{false};
    auto writer = [&go](char name) {
        // The name is copied because the parameter is gone once writer() returns, while the flag
        // can be shared by reference as both threads are joined before it goes out of scope. The
        // threads spin until it is set, so their loops overlap instead of one finishing before the
        // other starts.
        return std::thread([&go, name]() {
            while (!go.load())
                QThread::yieldCurrentThread();
            // Long texts make a torn write visible.
            const QString padding(200, QLatin1Char(name));
            for (int i = 0; i < PerThread; ++i) {
                logInfo(QStringLiteral("%1%2 %3").arg(QLatin1Char(name)).arg(i).arg(padding));
                if (i % 10 == 0)
                    logDebug(QStringLiteral("%1%2").arg(QLatin1Char(name)).arg(i));
            }
        });
    };
    std::thread a = writer('a');
    std::thread b = writer('b');
    go.store(true);
    a.join();
    b.join();

    const QList<QByteArray> lines = readAll(day() + QStringLiteral("/log.txt")).split('\n');
    // The piece after the final line end is empty and counts as well: 2 * 3000 + 1 = 6001.
    QCOMPARE(lines.size(), 2 * PerThread + 1);
    QVERIFY(lines.last().isEmpty());
    // split() removes only the '\n', so the '\r' is still there to be matched. The padding must be
    // 200 times one letter, and the loop below checks that it is the letter of the thread that
    // wrote the line.
    const QRegularExpression shape(
        QStringLiteral("^\\[2024/01/31 10:20:30:045\\]\\[INFO\\] "
                       "([ab])(\\d+) (a{200}|b{200})\r$"));
    QSet<QString> seen;
    for (int i = 0; i < lines.size() - 1; ++i) {
        const QString line = QString::fromUtf8(lines.at(i));
        const auto match = shape.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line.left(80)));
        QCOMPARE(match.captured(3).at(0), match.captured(1).at(0));
        seen.insert(match.captured(1) + match.captured(2));
    }
    // The keys, such as a0 or b2999, are distinct per message, so 6000 of them means that no line
    // is missing or written twice.
    QCOMPARE(seen.size(), 2 * PerThread);
    // Each thread logs a debug line for i = 0, 10, ... 2990. Rounded up, (3000 + 9) / 10 gives
    // 300, so 600 lines in all.
    QCOMPARE(readAll(day() + QStringLiteral("/debug.txt")).count('\n'),
             2 * ((PerThread + 9) / 10));
}

void tst_MessageHandler::consoleLinesArriveInGuiThread()
{
    QStringList texts;
    QList<QThread *> threads;
    // The test object belongs to the main thread, so a signal emitted in the worker is queued for
    // it instead of running the lambda there.
    const auto connection = connect(LogSink::instance(), &LogSink::informationLine, this,
                                    [&](const QString &text) {
                                        texts << text;
                                        threads << QThread::currentThread();
                                    });
    std::thread worker([]() {
        for (int i = 0; i < 5; ++i)
            logInfo(QStringLiteral("worker %1").arg(i));
        logDebug(QStringLiteral("not for the console"));
    });
    // join() does not run the event loop, so the worker's five lines are still waiting when "gui"
    // is logged.
    worker.join();
    logInfo(QStringLiteral("gui"));
    // Runs the event loop until the queued lines have arrived. Six are expected, five from the
    // worker and one from here; the debug message adds none.
    QTRY_COMPARE_WITH_TIMEOUT(texts.size(), 6, 30000);
    disconnect(connection);

    // The GUI thread's own line is delivered at once, ahead of the queued ones.
    QCOMPARE(texts.first(), QStringLiteral("gui"));
    QCOMPARE(texts.mid(1), (QStringList{QStringLiteral("worker 0"), QStringLiteral("worker 1"),
                                        QStringLiteral("worker 2"), QStringLiteral("worker 3"),
                                        QStringLiteral("worker 4")}));
    for (QThread *thread : threads)
        QCOMPARE(thread, QCoreApplication::instance()->thread());
}

void tst_MessageHandler::unusableFolderLosesLinesQuietly()
{
    // A regular file serves as the log root, so no day folder can be made below it.
    QFile blocker(m_dir->filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    MessageLog::setLogRoot(blocker.fileName());
    logInfo(QStringLiteral("lost"));
    logDebug(QStringLiteral("lost"));
    // The lines did not end up in the blocking file itself either.
    QCOMPARE(QFileInfo(blocker.fileName()).size(), 0);

    // Logging goes on once the folder can be used again.
    MessageLog::setLogRoot(m_dir->path());
    logInfo(QStringLiteral("kept"));
    QCOMPARE(readAll(day() + QStringLiteral("/log.txt")),
             QByteArray("[2024/01/31 10:20:30:045][INFO] kept\r\n"));
}

QTEST_GUILESS_MAIN(tst_MessageHandler)
#include "tst_messagehandler.moc"
