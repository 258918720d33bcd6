// The whole program offscreen against a device that misbehaves or a link that goes away
// in the middle of work: the tarvik-sim program with --fault over TCP and RTU over TCP,
// the in-process simulator (the same server) where the fault must start at a chosen
// moment, and lrzsz's receiver on a socat pty pair for the firmware transfer. After
// each fault the program must have ended the work with its usual quit sequence or
// final status and message, answer events, have its settings unlocked, hold no machine
// thread, connection or port any more, and connect again afterwards.
#include "app/config/configmanagerwidget.h"
#include "app/config/importprogressdialog.h"
#include "app/mainwidget.h"
#include "app/mainwindow.h"
#include "app/update/updatewidget.h"
#include "comm/machinethread.h"
#include "model/configdocument.h"
#include "model/registermap.h"
#include "sim/simfault.h"
#include "sim/tarviksimulator.h"
#include "tests/support/appfixture.h"
#include "tests/support/messageboxcloser.h"
#include "tests/support/ptypair.h"
#include "tests/support/simprocess.h"
#include "tests/ymodem/ymodempeer.h"
#include "transfer/ymodemfilereceive.h"
#include "transfer/ymodemfiletransmit.h"
#include "velura/framelessmessagebox.h"
#include "velura/framelessprogressdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

SimFault fault(SimFault::Kind kind, int value)
{
    SimFault f;
    f.kind = kind;
    f.value = value;
    return f;
}

// Established TCP connections (either end) on a local port, from the kernel's tables.
int establishedOn(quint16 port)
{
    int count = 0;
    for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        file.readLine(); // header
        while (!file.atEnd()) {
            const QList<QByteArray> f = file.readLine().simplified().split(' ');
            if (f.size() < 4 || f.at(3) != "01")
                continue;
            const auto portOf = [](const QByteArray &a) {
                return a.mid(a.lastIndexOf(':') + 1).toUInt(nullptr, 16);
            };
            count += portOf(f.at(1)) == port || portOf(f.at(2)) == port;
        }
    }
    return count;
}

// Names of this process's threads. Idle workers of the global pool linger for half a
// minute after their last task; they are let go first, since they are not connections'
// threads.
// The process's lasting threads. Pool threads come and go on their own (the port
// lists are refreshed on them while their page is shown), so they are left out, as is
// a thread that ends while the list is read.
QStringList threadNames()
{
    QThreadPool::globalInstance()->waitForDone(2000);
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly))
            continue;
        const QString name = QString::fromUtf8(comm.readAll().trimmed());
        if (!name.isEmpty() && name != QLatin1String("Thread (pooled)"))
            names << name;
    }
    names.sort();
    return names;
}

// Open descriptors of this process on a device (a pty end).
int descriptorsOn(const QString &device)
{
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot))
        count += fd.symLinkTarget() == device;
    return count;
}

// The program still answers: an event posted now is handled, and no modal dialog is
// left waiting for the user.
bool responsive(QObject *context)
{
    bool handled = false;
    QTimer::singleShot(0, context, [&handled] { handled = true; });
    QDeadlineTimer deadline(3000);
    while (!handled && !deadline.hasExpired())
        QTest::qWait(5);
    return handled && !QApplication::activeModalWidget();
}

QStringList shown(const QSignalSpy &spy)
{
    QStringList texts;
    for (const auto &args : spy)
        texts << args.at(0).toString();
    return texts;
}

// Records the machine thread's notifications in order.
class StateLog : public QObject
{
public:
    explicit StateLog(MachineThread *t)
    {
        connect(t, &MachineThread::signalMapperStateChanged, this,
                [this](FSM::MapperState s, QVariantHash) { states << s; },
                Qt::BlockingQueuedConnection);
    }
    // The notifications from the first ERR_QUIT on.
    QList<FSM::MapperState> quitSequence() const
    {
        const int at = int(states.indexOf(FSM::ERR_QUIT));
        return at < 0 ? QList<FSM::MapperState>() : states.mid(at);
    }
    QList<FSM::MapperState> states;
};

// The tarvik-sim program with its request log.
class SimProgram
{
public:
    SimProgram() : m_log(m_dir.filePath(QStringLiteral("requests.jsonl"))) {}

    // Starts the program serving `transport` ("tcp" or "rot") on a free loopback port.
    bool start(const QString &transport, const QStringList &extra)
    {
        if (!m_proc.start(QStringList{QStringLiteral("--%1").arg(transport),
                                      QStringLiteral("127.0.0.1:0"), QStringLiteral("--log"),
                                      m_log}
                          + extra))
            return false;
        m_port = m_proc.port(transport);
        return m_port != 0;
    }
    quint16 port() const { return quint16(m_port); }
    // Requests of one Modbus function the program has logged so far.
    int requests(int function) const
    {
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        int count = 0;
        while (!file.atEnd()) {
            const QJsonObject r = QJsonDocument::fromJson(file.readLine()).object();
            count += r.value(QStringLiteral("function")).toInt() == function;
        }
        return count;
    }

private:
    QTemporaryDir m_dir;
    QString m_log;
    SimProcess m_proc{QStringLiteral(TARVIK_SIM_EXE)};
    int m_port = 0;
};

// Points the settings page of a mode at the program and clicks Connect.
void clickConnect(AppFixture &app, int mode, const char *pageName, quint16 port)
{
    auto *modes = app.findPage<QComboBox *>(QStringLiteral("cBoxConnectMode"));
    modes->setCurrentIndex(modes->findData(mode));
    QWidget *page = app.findPage<QWidget *>(QLatin1String(pageName));
    page->findChild<QComboBox *>(QStringLiteral("cBoxServerIP"))
        ->setCurrentText(QStringLiteral("127.0.0.1"));
    page->findChild<QSpinBox *>(QStringLiteral("sBoxPort"))->setValue(port);
    QTest::mouseClick(app.findPage<QPushButton *>(QStringLiteral("btnConnect")),
                      Qt::LeftButton);
}

constexpr int ModeTcp = 1;
constexpr int ModeRot = 2;
constexpr int ReadHolding = 3;
// Reads that fetch the whole register image on entry into OP.
constexpr int ImageReads = 33;

QByteArray pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 seed = 7;
    for (char &b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<char>(seed >> 16);
    }
    return bytes;
}

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void repliesStopWhilePolling();
    void wrongCrcDuringImageRead();
    void connectionDroppedDuringImport();
    void portClosedDuringFirmwareTransfer();

private:
    static void checkSettingsUnlocked(AppFixture &app, const char *page);
    // After a fault: a sound device on the same transport connects and is read in full.
    static void reconnectReadsImage(AppFixture &app, const QString &transport, int mode,
                                    const char *page);
};

void TestFaults::checkSettingsUnlocked(AppFixture &app, const char *page)
{
    QVERIFY(app.findPage<QComboBox *>(QStringLiteral("cBoxConnectMode"))->isEnabled());
    QWidget *settings = app.findPage<QWidget *>(QLatin1String(page));
    QVERIFY(settings);
    for (QSpinBox *box : settings->findChildren<QSpinBox *>())
        QVERIFY2(box->isEnabled(), qPrintable(box->objectName()));
    for (QComboBox *box : settings->findChildren<QComboBox *>())
        QVERIFY2(box->isEnabled(), qPrintable(box->objectName()));
    QCOMPARE(app.findPage<QPushButton *>(QStringLiteral("btnConnect"))->text(),
             QStringLiteral("Connect"));
}

void TestFaults::reconnectReadsImage(AppFixture &app, const QString &transport, int mode,
                                     const char *page)
{
    MachineThread *t = app.thread();
    SimProgram sim;
    QVERIFY(sim.start(transport, {}));
    clickConnect(app, mode, page, sim.port());
    QTRY_VERIFY_WITH_TIMEOUT(t->mapperState() == FSM::OP, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(sim.requests(ReadHolding) >= ImageReads, 15000);
    QVERIFY(app.disconnect());
    QTRY_COMPARE(establishedOn(sim.port()), 0);
    checkSettingsUnlocked(app, page);
}

void TestFaults::repliesStopWhilePolling()
{
    AppFixture app;
    QVERIFY(app.start());
    const QStringList threadsBefore = threadNames();
    MachineThread *t = app.thread();
    StateLog log(t);
    QSignalSpy messages(app.findPage<QStatusBar *>(QStringLiteral("statusBar")),
                        &QStatusBar::messageChanged);

    // The device answers the image read and some polls, then goes dead.
    const int answered = ImageReads + 20;
    auto sim = std::make_unique<SimProgram>();
    QVERIFY(sim->start(QStringLiteral("tcp"),
                       {QStringLiteral("--fault"),
                        QStringLiteral("silent-after=%1").arg(answered)}));
    clickConnect(app, ModeTcp, "pageModbusTCP", sim->port());
    QTRY_VERIFY_WITH_TIMEOUT(t->isFinished(), 20000);
    QVERIFY(log.states.contains(FSM::OP));
    QVERIFY(sim->requests(ReadHolding) > answered);
    QCOMPARE(log.quitSequence(),
             (QList<FSM::MapperState>{FSM::ERR_QUIT, FSM::PRE_QUIT, FSM::QUIT}));
    QTRY_VERIFY(!shown(messages).filter(QStringLiteral("Failed to read data.")).isEmpty());
    QVERIFY(responsive(app.window()));
    checkSettingsUnlocked(app, "pageModbusTCP");
    QTRY_COMPARE(establishedOn(sim->port()), 0);
    QTRY_COMPARE(threadNames(), threadsBefore);
    QVERIFY(t->isQueueEmpty());

    // Nothing keeps asking the device once the connection is gone: the poll timer
    // goes on ticking, but it enqueues nothing on the stopped thread.
    const int asked = sim->requests(ReadHolding);
    QSignalSpy ticks(MainWidget::pollTimer(), &QTimer::timeout);
    QTRY_VERIFY(ticks.count() >= 6);
    QVERIFY(t->isQueueEmpty());
    QCOMPARE(sim->requests(ReadHolding), asked);

    // A sound device afterwards: connected and read in full.
    reconnectReadsImage(app, QStringLiteral("tcp"), ModeTcp, "pageModbusTCP");
}

void TestFaults::wrongCrcDuringImageRead()
{
    AppFixture app;
    QVERIFY(app.start());
    const QStringList threadsBefore = threadNames();
    MachineThread *t = app.thread();
    StateLog log(t);
    QSignalSpy messages(app.findPage<QStatusBar *>(QStringLiteral("statusBar")),
                        &QStatusBar::messageChanged);

    // RTU frames over TCP; the tenth reply of the full-image read has a wrong CRC.
    auto sim = std::make_unique<SimProgram>();
    QVERIFY(sim->start(QStringLiteral("rot"),
                       {QStringLiteral("--fault"), QStringLiteral("bad-crc-every=10")}));
    clickConnect(app, ModeRot, "pageModbusROT", sim->port());
    QTRY_VERIFY_WITH_TIMEOUT(t->isFinished(), 20000);
    QVERIFY(log.states.contains(FSM::OP));

    // The read stopped at the bad reply: the rest of the image was not asked for.
    const int reads = sim->requests(ReadHolding);
    QVERIFY2(reads >= 10 && reads < ImageReads, qPrintable(QString::number(reads)));
    QCOMPARE(log.quitSequence(),
             (QList<FSM::MapperState>{FSM::ERR_QUIT, FSM::PRE_QUIT, FSM::QUIT}));
    QTRY_VERIFY(!shown(messages).filter(QStringLiteral("Failed to read data.")).isEmpty());
    QVERIFY(responsive(app.window()));
    checkSettingsUnlocked(app, "pageModbusROT");
    QTRY_COMPARE(establishedOn(sim->port()), 0);
    QTRY_COMPARE(threadNames(), threadsBefore);

    reconnectReadsImage(app, QStringLiteral("rot"), ModeRot, "pageModbusROT");
}

void TestFaults::connectionDroppedDuringImport()
{
    AppFixture app;
    QVERIFY(app.start());
    const QStringList threadsBefore = threadNames();
    QVERIFY(app.connectTcp());
    MachineThread *t = app.thread();
    auto *panel = app.findPage<ConfigManagerWidget *>(QString());
    QVERIFY(panel);

    // A file of every region the program exports, as the user would import it.
    QList<int> regions;
    for (int r = 0; r < RegisterMap::RegisterCount / RegisterMap::RegionSize; ++r)
        regions << r;
    const QJsonObject document = panel->buildDocument(regions);
    const QString path = QDir(app.workingDirectory()).filePath(QStringLiteral("all.cfg"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(document).toJson());
    }
    StateLog log(t);
    QSignalSpy messages(app.findPage<QStatusBar *>(QStringLiteral("statusBar")),
                        &QStatusBar::messageChanged);
    // The device closes the connection a few requests into the import; requests on
    // this connection so far are all in the log, since connecting cleared it.
    app.sim()->setFaults({fault(SimFault::DropAfter, int(app.requests().size()) + 12)});
    app.clearRequests();
    // The region dialog's choice (all of them) is given directly; the rest is the
    // import as the Import button runs it, progress dialog included.
    QJsonObject imported;
    QString error;
    QVERIFY2(ConfigDocument::readFile(path, &imported, &error), qPrintable(error));
    const ConfigFileResult result = panel->importRegions(imported, regions);

    QVERIFY(!result.success);
    QVERIFY2(result.message.startsWith(QStringLiteral("The connection ended during the import"))
                 || result.message.startsWith(QStringLiteral("Writing register")),
             qPrintable(result.message));
    QVERIFY(result.message.contains(QString::number(result.total)));
    int writes = 0;
    for (const QJsonObject &r : app.requests())
        writes += r.value(QStringLiteral("function")).toInt() != 3;
    QVERIFY2(result.total > 0 && result.total <= writes,
             qPrintable(QStringLiteral("%1 of %2").arg(result.total).arg(writes)));
    QVERIFY(!panel->progressDialog()->isVisible());

    QTRY_VERIFY_WITH_TIMEOUT(t->isFinished(), 15000);
    QCOMPARE(log.quitSequence(),
             (QList<FSM::MapperState>{FSM::ERR_QUIT, FSM::PRE_QUIT, FSM::QUIT}));
    QTRY_VERIFY(!shown(messages).filter(QStringLiteral("Failed to write data.")).isEmpty()
                || !shown(messages).filter(QStringLiteral("Failed to read data.")).isEmpty());
    QVERIFY(t->isQueueEmpty());
    QVERIFY(responsive(app.window()));
    checkSettingsUnlocked(app, "pageModbusTCP");
    QTRY_COMPARE(establishedOn(app.sim()->tcpPort()), 0);
    QTRY_COMPARE(threadNames(), threadsBefore);

    app.sim()->clearFaults();
    QVERIFY(app.connectTcp());
    QVERIFY(app.disconnect());
}

void TestFaults::portClosedDuringFirmwareTransfer()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString firmware = dir.filePath(QStringLiteral("motor.bin"));
    {
        QFile file(firmware);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pattern(512 * 1024));
    }

    AppFixture app;
    QVERIFY(app.start());
    // The port refresh would replace the pty in the list with the machine's own ports.
    MainWidget::pollTimer()->stop();
    auto *panel = app.findPage<UpdateWidget *>(QStringLiteral("widgetUpdate"));
    QVERIFY(panel);
    auto *open = panel->findChild<QPushButton *>(QStringLiteral("btnOpen"));
    auto *update = panel->findChild<QPushButton *>(QStringLiteral("btnUpdate"));
    panel->findChild<QTextEdit *>(QStringLiteral("textEditFilePath"))->setPlainText(firmware);

    auto line = std::make_unique<PtyPair>();
    QVERIFY(line->start());
    const QString device = QFileInfo(line->endA()).symLinkTarget();
    panel->updatePortList({{line->endA(), QStringLiteral("pty")}});
    QTest::mouseClick(open, Qt::LeftButton);
    QCOMPARE(open->text(), QStringLiteral("Close"));
    QVERIFY(update->isEnabled());

    QTemporaryDir inbox; // the receiver skips a file that exists in its folder
    YmodemPeer rb;
    QVERIFY(rb.start(QStringLiteral("rb"), {QStringLiteral("--ymodem"), QStringLiteral("-b")},
                     line->endB(), inbox.path(), dir.filePath(QStringLiteral("rb1.log"))));
    MessageBoxCloser closer;
    // The line disappears a little way into the transfer. From then on the transfer
    // is waited for, bounded, inside the progress dialog's own loop (the click below
    // returns only when that loop ends): a vanished line must end the transfer when
    // the port reports it, not after the 30 s that a silent receiver is given.
    QDeadlineTimer lostAt(QDeadlineTimer::Forever);
    bool waitedInVain = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, panel, [&] {
        if (!lostAt.isForever() && lostAt.hasExpired() && panel->isUpdating())
            waitedInVain = true;
    });
    watch.start(50);
    QObject::connect(panel->transmitter(), &YmodemFileTransmit::transmitProgress, panel,
                     [&line, &lostAt](int progress) {
                         if (progress >= 5 && line) {
                             line.reset();
                             lostAt = QDeadlineTimer(15000);
                         }
                     });
    QTest::mouseClick(update, Qt::LeftButton); // returns when the progress dialog closes
    QTRY_VERIFY_WITH_TIMEOUT(!closer.texts.isEmpty(), 60000);
    watch.stop();
    QVERIFY(!waitedInVain);
    QCOMPARE(panel->transmitter()->status(), Ymodem::Failed);
    QVERIFY2(!line, qPrintable(closer.texts.join(QLatin1Char('|'))));
    QCOMPARE(closer.texts, QStringList{QStringLiteral("Update failed")});
    QCOMPARE(closer.titles, QStringList{QStringLiteral("Warning")});
    QVERIFY(!MessageBoxCloser::progressOpen());
    QVERIFY(!panel->isUpdating());
    QVERIFY(responsive(app.window()));
    // Idle look: the port can be chosen and opened again.
    QCOMPARE(open->text(), QStringLiteral("Open"));
    QVERIFY(open->isEnabled());
    QVERIFY(panel->findChild<QComboBox *>(QStringLiteral("cBoxRtuName"))->isEnabled());
    QCOMPARE(descriptorsOn(device), 0);
    rb.stop();

    // A new line: a whole (smaller) transfer goes through.
    const QByteArray small = pattern(20 * 1024);
    {
        QFile file(firmware);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(small);
    }
    QTemporaryDir target;
    QVERIFY(target.isValid());
    PtyPair again;
    QVERIFY(again.start());
    panel->updatePortList({{again.endA(), QStringLiteral("pty")}});
    panel->findChild<QTextEdit *>(QStringLiteral("textEditFilePath"))->clear();
    panel->findChild<QTextEdit *>(QStringLiteral("textEditFilePath"))->setPlainText(firmware);
    QTest::mouseClick(open, Qt::LeftButton);
    QCOMPARE(open->text(), QStringLiteral("Close"));
    // The program's own receiver: lrzsz's rb often loses its last acknowledgement on a
    // pty, which the sender would rightly report as a failure.
    YmodemFileReceive receiver;
    receiver.setDirectory(target.path());
    receiver.setSerialPortName(again.endB());
    QVERIFY(receiver.begin());
    closer.texts.clear();
    QTest::mouseClick(update, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!closer.texts.isEmpty(), 60000);
    QCOMPARE(closer.texts, QStringList{QStringLiteral("Update succeeded")});
    QTRY_VERIFY_WITH_TIMEOUT(receiver.status() == Ymodem::Finished, 10000);
    QFile received(QDir(target.path()).filePath(QStringLiteral("motor.bin")));
    QVERIFY(received.open(QIODevice::ReadOnly));
    QCOMPARE(received.readAll(), small);
    MainWidget::pollTimer()->start();
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
