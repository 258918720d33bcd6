// The update panel's parameter-keeping update on the offscreen platform, against
// tarvik-sim's boot loader on a socat pty pair: the panel's port and the Modbus link
// share the pty end, as a device's serial line would. Buttons are found by object name
// and clicked; message boxes are read and confirmed as they appear. Device state is
// set and checked with libmodbus at 277 (motor direction) and 282 (save).

#include "app/update/updatewidget.h"
#include "tests/support/messageboxcloser.h"
#include "tests/support/ptypair.h"
#include "tests/support/simprocess.h"
#include "transfer/transportdevicelink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QLabel>
#include <QTextEdit>
#include <QTranslator>
#include <QtTest>

#include <modbus.h>

#include <memory>

namespace {

constexpr int kSave = 282;
constexpr int kDirection = 277;

struct ModbusDeleter
{
    void operator()(modbus_t *ctx) const
    {
        modbus_close(ctx);
        modbus_free(ctx);
    }
};
using Modbus = std::unique_ptr<modbus_t, ModbusDeleter>;

Modbus client(const QString &tty)
{
    Modbus ctx(modbus_new_rtu(tty.toLocal8Bit().constData(), 115200, 'N', 8, 1));
    if (!ctx)
        return ctx;
    modbus_set_slave(ctx.get(), 1);
    modbus_set_response_timeout(ctx.get(), 0, 500000);
    if (modbus_connect(ctx.get()) != 0)
        ctx.reset();
    return ctx;
}

int readWord(const QString &tty, int addr)
{
    Modbus ctx = client(tty);
    uint16_t w = 0;
    return ctx && modbus_read_registers(ctx.get(), addr, 1, &w) == 1 ? int(w) : -1;
}

bool writeWord(const QString &tty, int addr, int value)
{
    Modbus ctx = client(tty);
    return ctx && modbus_write_register(ctx.get(), addr, uint16_t(value)) == 1;
}

// A firmware image that names its driver version the way the simulator's boot loader
// reads it.
QString writeFirmware(const QTemporaryDir &dir, const QByteArray &version, int size, char fill)
{
    QByteArray data(size, fill);
    data.replace(100, 0, "TARVIK-DRIVER-VERSION=" + version + "\n");
    const QString path = dir.filePath(QStringLiteral("driver.bin"));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() ? path : QString();
}

} // namespace

class TestUpdateWidgetSafe : public QObject
{
    Q_OBJECT

private slots:
    void updateWithBackup_data();
    void updateWithBackup();
    void partialRestoreIsNoSuccess_data();
    void partialRestoreIsNoSuccess();
    void restartNeedsConnection();
    void followsLanguageSwitch();

private:
    template<typename T>
    static T *child(UpdateWidget &w, const char *name)
    {
        T *c = w.findChild<T *>(QString::fromLatin1(name));
        if (!c)
            qFatal("no widget %s", name);
        return c;
    }
    // Opens the panel's port, loads the file and presses Update, restart first.
    static void pressUpdate(UpdateWidget &w, const QString &port, const QString &firmware)
    {
        w.updatePortList({{port, QStringLiteral("pty")}});
        QTest::mouseClick(child<QPushButton>(w, "btnOpen"), Qt::LeftButton);
        child<QTextEdit>(w, "textEditFilePath")->setPlainText(firmware);
        child<QCheckBox>(w, "chkRestartFirst")->setChecked(true);
        QTest::mouseClick(child<QPushButton>(w, "btnUpdate"), Qt::LeftButton);
    }
};

void TestUpdateWidgetSafe::updateWithBackup_data()
{
    QTest::addColumn<QStringList>("simArgs");
    QTest::addColumn<QString>("firstBox");
    QTest::addColumn<QString>("lastBox");
    QTest::addColumn<bool>("valueKept");
    QTest::newRow("parameters kept")
        << QStringList{} << "Update succeeded" << "Update succeeded" << true;
    QTest::newRow("parameters reset, restored")
        << QStringList{"--boot-loader-resets"} << "differ from the backup"
        << "Parameters restored" << true;
    QTest::newRow("transfer fails midway")
        << QStringList{"--boot-loader-resets", "--fault", "boot-cancel-after=2"}
        << "Update failed" << "Update failed" << true;
}

void TestUpdateWidgetSafe::updateWithBackup()
{
    QFETCH(QStringList, simArgs);
    QFETCH(QString, firstBox);
    QFETCH(QString, lastBox);
    QFETCH(bool, valueKept);

    QTemporaryDir dir;
    PtyPair pty;
    QVERIFY(pty.start());
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start(QStringList{"--rtu", pty.endA(), "--boot-loader"} + simArgs));
    const int factory = readWord(pty.endB(), kDirection);
    QVERIFY(factory >= 0);
    const int changed = factory == 1 ? 0xFFFF : 1; // the two directions
    QVERIFY(writeWord(pty.endB(), kDirection, changed));
    QVERIFY(writeWord(pty.endB(), kSave, 1));

    const QString firmware = writeFirmware(dir, "V7.0", 30000, '\x11');
    QVERIFY(!firmware.isEmpty());

    UpdateWidget w;
    const QString backups = dir.filePath(QStringLiteral("backups"));
    w.setBackupDirectory(backups);
    int sourceCalls = 0;
    w.setLinkSource([&]() -> std::unique_ptr<UpdateDeviceLink> {
        ++sourceCalls;
        RTUConnectParam p;
        p.portName = pty.endB();
        return std::make_unique<TransportDeviceLink>(p, 1);
    });
    QSignalSpy released(&w, &UpdateWidget::linkReleased);
    w.show();
    MessageBoxCloser closer;
    w.updatePortList({{pty.endB(), QStringLiteral("pty")}});
    QTest::mouseClick(child<QPushButton>(w, "btnOpen"), Qt::LeftButton);
    child<QTextEdit>(w, "textEditFilePath")->setPlainText(firmware);
    auto *update = child<QPushButton>(w, "btnUpdate");
    QVERIFY(update->isEnabled());
    child<QCheckBox>(w, "chkRestartFirst")->setChecked(true);

    QTest::mouseClick(update, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(closer.texts.size() >= 1 && !w.isUpdating(), 90000);
    // The question box, when there is one, leads to a second box with the result.
    if (firstBox != lastBox)
        QTRY_VERIFY_WITH_TIMEOUT(closer.texts.size() == 2 && !w.isUpdating(), 30000);
    QCOMPARE(sourceCalls, 1);
    // The line is handed back once, whatever the outcome.
    QCOMPARE(released.count(), 1);
    QVERIFY2(closer.texts.first().contains(firstBox), qPrintable(closer.texts.join('|')));
    QVERIFY2(closer.texts.last().contains(lastBox), qPrintable(closer.texts.join('|')));

    // The backup stays in its folder and every box names it.
    const QStringList files = QDir(backups).entryList({"*.cfg"}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString backupPath = QDir::toNativeSeparators(QDir(backups).filePath(files.first()));
    for (const QString &info : std::as_const(closer.informativeTexts))
        QVERIFY2(info.contains(backupPath), qPrintable(info));
    if (lastBox != QLatin1String("Update failed"))
        QVERIFY2(closer.informativeTexts.first().contains(QStringLiteral("→ V7.0")),
                 qPrintable(closer.informativeTexts.first()));

    // The device answers again with the value it had before the update.
    int value = -1;
    QTRY_VERIFY_WITH_TIMEOUT((value = readWord(pty.endB(), kDirection)) >= 0, 8000);
    QCOMPARE(value, valueKept ? changed : factory);
    QCOMPARE(sim.stop(), 0);
}

void TestUpdateWidgetSafe::partialRestoreIsNoSuccess_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("cause");
    QTest::newRow("device keeps its value")
        << QStringLiteral("keep-at=%1").arg(kDirection) << "keeps a different value";
    QTest::newRow("device refuses the write")
        << QStringLiteral("refuse-write-at=%1:4").arg(kDirection) << "exception 04";
}

// The firmware resets two changed parameters; the restore gets one of them back and
// not the other. The panel must say so, name the one that failed and why, and keep the
// partial restore out of the device's power-off storage.
void TestUpdateWidgetSafe::partialRestoreIsNoSuccess()
{
    QFETCH(QString, fault);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    // Motor direction -1 (0xFFFF) and 7 multi-position cycles (292), where the
    // profile has 1 and 3.
    const QString state = dir.filePath(QStringLiteral("state.json"));
    QFile stateFile(state);
    QVERIFY(stateFile.open(QIODevice::WriteOnly));
    stateFile.write(QStringLiteral("{\"words\": {\"%1\": [65535], \"292\": [7]}}")
                        .arg(kDirection).toUtf8());
    stateFile.close();
    const QString log = dir.filePath(QStringLiteral("requests.jsonl"));
    PtyPair pty;
    QVERIFY(pty.start());
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--rtu", pty.endA(), "--boot-loader", "--boot-loader-resets",
                       "--state", state, "--fault", fault, "--log", log}));
    QCOMPARE(readWord(pty.endB(), kDirection), 0xFFFF);
    QCOMPARE(readWord(pty.endB(), 292), 7);

    const QString firmware = writeFirmware(dir, "V7.1", 8000, '\x22');
    QVERIFY(!firmware.isEmpty());

    UpdateWidget w;
    w.setBackupDirectory(dir.filePath(QStringLiteral("backups")));
    w.setLinkSource([&]() -> std::unique_ptr<UpdateDeviceLink> {
        RTUConnectParam p;
        p.portName = pty.endB();
        return std::make_unique<TransportDeviceLink>(p, 1);
    });
    w.show();
    MessageBoxCloser closer;
    pressUpdate(w, pty.endB(), firmware);
    QTRY_VERIFY_WITH_TIMEOUT(closer.texts.size() == 2 && !w.isUpdating(), 90000);

    QVERIFY2(closer.texts.first().contains(QStringLiteral("2 parameter(s) differ")),
             qPrintable(closer.texts.join('|')));
    QCOMPARE(closer.texts.last(), QStringLiteral("Not every parameter was restored"));
    QCOMPARE(closer.titles.last(), QStringLiteral("Warning"));
    const QString details = closer.informativeTexts.last();
    QVERIFY2(details.contains(QStringLiteral("1 of 2 parameters restored")), qPrintable(details));
    QVERIFY2(details.contains(QStringLiteral("Motor Direction: ")) && details.contains(cause),
             qPrintable(details));
    QVERIFY2(!details.contains(QStringLiteral("Multi Pos Run Cycle Num:")), qPrintable(details));
    QVERIFY2(details.contains(QStringLiteral("Nothing was saved to power-off storage")),
             qPrintable(details));
    // Once the box is closed, the panel still says what failed.
    auto *step = child<QLabel>(w, "labelUpdateStep");
    QVERIFY(step->isVisible());
    QVERIFY2(step->text().contains(QStringLiteral("Motor Direction: "))
                 && step->text().contains(cause),
             qPrintable(step->text()));

    // The device holds the one value that came back, and was never told to store it.
    int cycles = -1;
    QTRY_VERIFY_WITH_TIMEOUT((cycles = readWord(pty.endB(), 292)) >= 0, 8000);
    QCOMPARE(cycles, 7);
    QCOMPARE(readWord(pty.endB(), kDirection), 1);
    QFile requests(log);
    QVERIFY(requests.open(QIODevice::ReadOnly));
    for (const QByteArray &line : requests.readAll().split('\n')) {
        const QJsonObject r = QJsonDocument::fromJson(line).object();
        const int fn = r.value("function").toInt();
        QVERIFY2(!((fn == 6 || fn == 16) && r.value("address").toInt() == kSave),
                 line.constData());
    }
    QCOMPARE(sim.stop(), 0);
}

void TestUpdateWidgetSafe::restartNeedsConnection()
{
    QTemporaryDir dir;
    const QString firmware = dir.filePath(QStringLiteral("driver.bin"));
    QFile f(firmware);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("firmware");
    f.close();
    PtyPair pty;
    QVERIFY(pty.start());

    UpdateWidget w;
    w.setBackupDirectory(dir.filePath(QStringLiteral("backups")));
    w.setLinkSource([] { return std::unique_ptr<UpdateDeviceLink>(); });
    w.show();
    MessageBoxCloser closer;
    pressUpdate(w, pty.endB(), firmware);
    QTRY_COMPARE_WITH_TIMEOUT(closer.texts, QStringList{QStringLiteral("Update failed")}, 5000);
    QVERIFY(closer.informativeTexts.first().contains(QStringLiteral("Modbus connection")));
    QVERIFY(!w.isUpdating());
    QVERIFY(!QDir(dir.filePath(QStringLiteral("backups"))).exists());
}

void TestUpdateWidgetSafe::followsLanguageSwitch()
{
    UpdateWidget w;
    auto *restart = child<QCheckBox>(w, "chkRestartFirst");
    auto *hint = child<QLabel>(w, "labelBootLoaderHint");
    QCOMPARE(restart->text(),
             QStringLiteral("Send the restart command first and wait for the boot loader"));
    QTranslator zh;
    QVERIFY(zh.load(QStringLiteral(
        ":/translations/Resource/translations/zh_CN_TarvikController.qm")));
    QCoreApplication::installTranslator(&zh);
    w.retranslateUi();
    QCOMPARE(restart->text(), QString::fromUtf8("先发送重启命令并等待引导程序"));
    QVERIFY(hint->text().startsWith(QString::fromUtf8("设备必须处于引导程序中")));
    QCoreApplication::removeTranslator(&zh);
    w.retranslateUi();
    QVERIFY(hint->text().startsWith(QStringLiteral("The device must be in its boot loader")));
}

QTEST_MAIN(TestUpdateWidgetSafe)
#include "tst_updatewidgetsafe.moc"
