#include "app/config/configmanagerdialog.h"
#include "app/config/configmanagerwidget.h"
#include "app/global.h"
#include "model/devicesession.h"
#include "app/config/importprogressdialog.h"
#include "comm/communicationinterface.h"
#include "comm/communicationmanager.h"
#include "comm/machinethread.h"
#include "comm/tcpconnectparam.h"
#include "model/configdocument.h"
#include "model/machinedevice.h"
#include "model/registermap.h"
#include "model/tarvikdatamodel.h"
#include "sim/simprofile.h"
#include "sim/tarviksimulator.h"
#include "tests/support/messageboxcloser.h"
#include "velura/framelessmessagebox.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>

namespace {

const QList<int> AllFileRegions = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11};
constexpr int WaitMs = 30000;

// Collects what the panel shows in the status bar.
class StatusWindow : public QWidget
{
    Q_OBJECT

public:
    QStringList messages;

public slots:
    void showMessage(const QString &text, int timeout)
    {
        Q_UNUSED(timeout)
        messages << text;
    }
};

// Pages take part only below the program's main window, which they recognise by its
// class name; this stand-in answers to that name.
class MainWindowStandIn : public StatusWindow
{
public:
    void *qt_metacast(const char *name) override
    {
        if (name && std::strcmp(name, "MainWindow") == 0)
            return this;
        return StatusWindow::qt_metacast(name);
    }
};

// A device session made like the program's, the panel inside a main window stand-in,
// and the connection to a simulator.
struct Host
{
    Host()
    {
        session = std::make_unique<DeviceSession>();
        thread = session->engine();
        window = std::make_unique<MainWindowStandIn>();
        panel = new ConfigManagerWidget(window.get());
        emit Global::instance()->sessionRegistered(session.get());
    }
    ~Host()
    {
        disconnectDevice();
        window.reset();
        const QString uuid = session->uuid();
        session.reset();
        CommunicationManager::instance()->unregisterThread(uuid);
    }

    bool connectTo(TarvikSimulator &sim)
    {
        TCPConnectParam p;
        p.ip = QStringLiteral("127.0.0.1");
        p.port = sim.tcpPort();
        p.timeout = 2000;
        SessionSettings settings;
        settings.link = SessionSettings::Tcp;
        settings.param = QVariant::fromValue(p);
        settings.deviceId = MachineDevice::instance()->deviceId;
        settings.deviceNum = MachineDevice::instance()->deviceNum;
        if (!session->connectDevice(settings))
            return false;
        if (!QTest::qWaitFor([&] { return thread->mapperState() == FSM::OP; }, WaitMs))
            return false;
        return readImage();
    }
    // The full read that the main widget makes once connected.
    bool readImage()
    {
        auto done = std::make_shared<QAtomicInt>(0);
        const auto reads = RegisterMap::fullImageReads();
        for (const auto &r : reads)
            thread->enqueueCommandInfoRead(1, r.first, r.second,
                                           [done](bool ok, CommandBase *) {
                                               if (ok)
                                                   done->fetchAndAddOrdered(1);
                                           });
        return QTest::qWaitFor([&] { return done->loadAcquire() == int(reads.size()); },
                               WaitMs);
    }
    void disconnectDevice()
    {
        if (!thread->isRunning())
            return;
        thread->stop();
        // The thread's last notifications are answered here, so wait with events.
        if (!QTest::qWaitFor([&] { return thread->isFinished(); }, WaitMs))
            qWarning("machine thread did not stop");
    }
    TarvikDataModel *image() const
    {
        return dynamic_cast<TarvikDataModel *>(thread->commInterface()->dataModel());
    }

    std::unique_ptr<DeviceSession> session;
    MachineThread *thread = nullptr;
    std::unique_ptr<MainWindowStandIn> window;
    ConfigManagerWidget *panel = nullptr;
};

const char *const ModalWatcherName = "modalWatcher";

// Runs action on the next modal dialog of type T, again on every tick while it stays
// open (a file dialog may still be loading its directory and refuse the first try),
// and stops once it has closed. A watcher whose dialog never opened (the import was
// refused first) is removed by cleanup(), so it cannot act on a later test's dialog.
template<typename T>
void onModal(std::function<void(T *)> action)
{
    auto *timer = new QTimer(qApp);
    timer->setObjectName(ModalWatcherName);
    timer->setInterval(20);
    auto seen = std::make_shared<bool>(false);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action, seen] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            *seen = true;
            action(dialog);
        } else if (*seen) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// Chooses exactly these regions in the region dialog and confirms.
void chooseRegions(const QList<int> &regions, bool confirm = true)
{
    onModal<ConfigManagerDialog>([regions, confirm](ConfigManagerDialog *d) {
        for (QCheckBox *box : d->findChildren<QCheckBox *>())
            box->setChecked(regions.contains(box->property("addr").toInt()));
        QTest::mouseClick(d->findChild<QPushButton *>(confirm ? "btnOk" : "btnCancel"),
                          Qt::LeftButton);
    });
}

// Types the path into the dialog's name field and accepts. selectFile() leaves that
// field alone while it has the focus, so once the window is active the dialog would
// keep its old text (or none) and refuse to close.
void acceptFile(QFileDialog *d, const QString &path)
{
    if (auto *edit = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        edit->setText(path);
    else
        d->selectFile(path);
    static_cast<QDialog *>(d)->accept();
}

void chooseFile(const QString &path)
{
    onModal<QFileDialog>([path](QFileDialog *d) { acceptFile(d, path); });
}

// The profile of a second device: every configuration word differs from the built-in
// profile, so an import that misses a register shows.
QVector<quint16> otherProfile()
{
    QVector<quint16> image;
    QString error;
    SimProfile::parseProfile(SimProfile::defaultProfileJson(), &image, &error);
    for (int region : AllFileRegions) {
        for (const RegisterConfig &rc : RegisterMap::regionRegisters(region)) {
            for (int i = 0; i < rc.count; ++i)
                image[rc.address + i] = quint16(image[rc.address + i] ^ 0x5A5A);
        }
    }
    return image;
}

QList<QJsonObject> writesIn(const TarvikSimulator &sim)
{
    QList<QJsonObject> writes;
    for (const QJsonObject &r : sim.requests()) {
        if (r.value("function").toInt() == 16)
            writes << r;
    }
    return writes;
}

QJsonObject readJson(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

int valuesOf(const QList<int> &regions)
{
    int n = 0;
    for (int r : regions)
        for (const RegisterConfig &rc : RegisterMap::regionRegisters(r))
            n += rc.count;
    return n;
}

std::unique_ptr<TarvikSimulator> startSim(SimConfig config = SimConfig())
{
    auto sim = std::make_unique<TarvikSimulator>(config);
    QString error;
    if (!sim->start(&error))
        qWarning() << "simulator did not start:" << error;
    return sim;
}

} // namespace

class TestConfigImport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void exportWithoutImage();
    void exportEveryRegion();
    void exportByButton();
    void roundTrip_data();
    void roundTrip();
    void malformedEntriesSkipped();
    void faultStopsImport();
    void cancelStopsImport();
    void refusedBeforeWriting_data();
    void refusedBeforeWriting();
    void foreignFileWrittenOnlyWhenConfirmed();

private:
    QTemporaryDir m_dir;
};

void TestConfigImport::init()
{
    MachineDevice::instance()->deviceId = 1;
    MachineDevice::instance()->deviceNum = 1;
}

void TestConfigImport::cleanup()
{
    qDeleteAll(qApp->findChildren<QTimer *>(ModalWatcherName, Qt::FindDirectChildrenOnly));
}

void TestConfigImport::exportWithoutImage()
{
    // A panel outside the main window never has a thread, and one whose device went
    // away holds only an old image: neither may pass for a saved parameter set.
    ConfigManagerWidget panel;
    const QString path = m_dir.filePath("empty.cfg");
    ConfigFileResult r = panel.exportToFile(path, AllFileRegions);
    QVERIFY(!r.success);
    QCOMPARE(r.message, QString("The device is not connected"));
    QVERIFY(!QFile::exists(path));

    auto sim = startSim();
    Host host;
    QVERIFY(host.connectTo(*sim));
    host.disconnectDevice();
    r = host.panel->exportToFile(path, AllFileRegions);
    QVERIFY(!r.success);
    QVERIFY(!QFile::exists(path));

    // The button says so in a dialog before asking for regions or a file.
    MessageBoxCloser boxes;
    QTest::mouseClick(host.panel->findChild<QPushButton *>("btnExport"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(boxes.texts, QStringList{"Export failed"}, WaitMs);
    QCOMPARE(boxes.informativeTexts, QStringList{"The device is not connected"});
    QVERIFY(host.window->messages.isEmpty());
    QVERIFY(!QFile::exists(path));
}

void TestConfigImport::exportEveryRegion()
{
    auto sim = startSim();
    Host host;
    QVERIFY(host.connectTo(*sim));
    const QString path = m_dir.filePath("every.cfg");
    const ConfigFileResult r = host.panel->exportToFile(path, AllFileRegions);
    QVERIFY2(r.success, qPrintable(r.message));
    QCOMPARE(r.total, valuesOf(AllFileRegions));

    const QJsonObject doc = readJson(path);
    QCOMPARE(doc.value("metadata").toObject().value("device_type").toString(),
             QString("Tarvik"));
    const QJsonObject registers = doc.value("registers").toObject();
    QCOMPARE(registers.size(), AllFileRegions.size());
    for (int region : AllFileRegions) {
        const QJsonObject entries = registers.value(ConfigDocument::regionKey(region)).toObject();
        const QList<RegisterConfig> list = RegisterMap::regionRegisters(region);
        QCOMPARE(entries.size(), list.size());
        for (const RegisterConfig &rc : list) {
            const QJsonObject entry =
                entries.value(ConfigDocument::entryKey(rc.address)).toObject();
            QCOMPARE(entry.value("config").toObject().value("name").toString(), rc.name);
            QCOMPARE(entry.value("config").toObject().value("addr").toInt(), rc.address);
            const QJsonArray values = entry.value("value").toArray();
            const QVector<quint16> device = sim->registers(1, rc.address, rc.count);
            QCOMPARE(values.size(), rc.count);
            for (int i = 0; i < rc.count; ++i)
                QCOMPARE(values.at(i).toInt(-1), int(device.at(i)));
        }
    }
}

void TestConfigImport::exportByButton()
{
    auto sim = startSim();
    Host host;
    QVERIFY(host.connectTo(*sim));
    const QString path = m_dir.filePath("button.cfg");
    chooseRegions({5, 7});
    QString proposal;
    onModal<QFileDialog>([path, &proposal](QFileDialog *d) {
        if (proposal.isEmpty())
            proposal = d->selectedFiles().value(0);
        acceptFile(d, path);
    });
    MessageBoxCloser boxes;
    QTest::mouseClick(host.panel->findChild<QPushButton *>("btnExport"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(boxes.texts, QStringList{"Export succeeded: 102 registers saved"},
                              WaitMs);
    QCOMPARE(boxes.informativeTexts, QStringList{path});
    QCOMPARE(readJson(path).value("registers").toObject().keys(),
             QStringList({"0x05", "0x07"}));
    // The proposal is config_file_<yyyyMMddhhmmss> in the working directory.
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(
                                    QRegularExpression::escape(QDir::currentPath())
                                    + "/config_file_\\d{14}(\\.cfg)?"))
                 .match(proposal)
                 .hasMatch(),
             qPrintable(proposal));
}

void TestConfigImport::roundTrip_data()
{
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<int>("devices");
    QTest::newRow("motor base, pid, system") << QList<int>{5, 7, 11} << 1;
    QTest::newRow("base control, dio, curve, zero, communi") << QList<int>{1, 3, 8, 9, 10} << 1;
    QTest::newRow("multi pos on two devices") << QList<int>{2} << 2;
}

void TestConfigImport::roundTrip()
{
    QFETCH(QList<int>, chosen);
    QFETCH(int, devices);

    // Export every region from a device with the built-in profile.
    const QString path = m_dir.filePath("roundtrip.cfg");
    QVector<quint16> source;
    {
        auto simA = startSim();
        Host host;
        QVERIFY(host.connectTo(*simA));
        QVERIFY(host.panel->exportToFile(path, AllFileRegions).success);
        source = simA->registers(1, 0, RegisterMap::RegisterCount);
    }

    // Import the chosen regions into devices that start from another profile.
    SimConfig config;
    config.profile = otherProfile();
    config.lastId = devices;
    auto simB = startSim(config);
    QList<QVector<quint16>> before;
    for (int id = 1; id <= devices; ++id)
        before << simB->registers(id, 0, RegisterMap::RegisterCount);
    MachineDevice::instance()->deviceNum = devices;

    Host host;
    QVERIFY(host.connectTo(*simB));
    // Every device of the line is ticked, so the import goes to each of them.
    for (int id = 1; id <= devices; ++id)
        host.session->setTicked(id, true);
    simB->clearRequests();
    chooseRegions(chosen);
    chooseFile(path);
    MessageBoxCloser boxes;
    QTest::mouseClick(host.panel->findChild<QPushButton *>("btnImport"), Qt::LeftButton);
    const int expected = valuesOf(chosen) * devices;
    int entries = 0;
    for (int r : chosen)
        entries += int(RegisterMap::regionRegisters(r).size());
    QTRY_COMPARE_WITH_TIMEOUT(boxes.texts, QStringList{"Import succeeded"}, WaitMs);
    QCOMPARE(boxes.informativeTexts,
             QStringList{QString("Entries written: %1 (%2 registers)\nEntries skipped: 0\n"
                                 "Entries failed: 0")
                             .arg(entries * devices)
                             .arg(expected)});
    QVERIFY(!host.panel->progressDialog()->isVisible());

    // Only the chosen regions were written, one request per entry and device.
    const QList<QJsonObject> writes = writesIn(*simB);
    QCOMPARE(writes.size(), entries * devices);
    for (const QJsonObject &w : writes)
        QVERIFY2(chosen.contains(w.value("address").toInt() / RegisterMap::RegionSize),
                 qPrintable(QJsonDocument(w).toJson(QJsonDocument::Compact)));

    for (int id = 1; id <= devices; ++id) {
        const QVector<quint16> after = simB->registers(id, 0, RegisterMap::RegisterCount);
        QSet<int> written;
        for (int r : chosen)
            for (const RegisterConfig &rc : RegisterMap::regionRegisters(r))
                for (int i = 0; i < rc.count; ++i)
                    written.insert(rc.address + i);
        for (int a = 0; a < RegisterMap::RegisterCount; ++a) {
            if (a / RegisterMap::RegionSize == RegisterMap::RegionMonitor)
                continue; // live values move on their own
            const quint16 want = written.contains(a) ? source[a] : before[id - 1][a];
            if (after[a] != want)
                QFAIL(qPrintable(QString("device %1 register %2: %3, expected %4")
                                     .arg(id).arg(a).arg(after[a]).arg(want)));
        }
    }
}

void TestConfigImport::malformedEntriesSkipped()
{
    auto sim = startSim();
    Host host;
    QVERIFY(host.connectTo(*sim));
    sim->clearRequests();
    const quint16 notImported = sim->registers(1, 0x0803, 1).value(0);
    const quint16 profileBefore = sim->registers(1, 0x0800, 1).value(0);

    const QByteArray text =
        "{\"registers\": {\"0x08\": {"
        "\"0x0800\": {\"config\": {\"import\": true}, \"value\": [3]},"
        "\"0x0801\": {\"config\": {\"import\": true}, \"value\": [\"fast\"]},"
        "\"0x0802\": {\"value\": [5]},"
        "\"0x0803\": {\"config\": {\"import\": false}, \"value\": [6]},"
        "\"0x08FF\": {\"config\": {\"import\": true}, \"value\": [1, 2]},"
        "\"0xG\": {\"config\": {\"import\": true}, \"value\": [7]},"
        "\"0x0804\": {\"config\": {\"import\": true}, \"value\": [70000]}}}}";
    QJsonObject doc;
    QString error;
    QVERIFY(ConfigDocument::parse(text, &doc, &error));
    const ConfigFileResult r = host.panel->importRegions(doc, {8});
    QVERIFY2(r.success, qPrintable(r.message));
    QCOMPARE(r.total, 1);
    QCOMPARE(r.entriesWritten, 1);
    // Profile types are 0, 1 and 2 only; 70000 wraps to 4464, which the jerk limit
    // (1..10000) takes.
    const QString refused =
        QStringLiteral("Value refused for register 0x0800: Motor Profile Type "
                       "(3 is not one of 0, 1, 2)");
    QCOMPARE(r.errors, QStringList({refused,
                                    "Invalid value for register: 0x0801",
                                    "Invalid config for register: 0x0802",
                                    "Register outside its region: 0x08FF",
                                    "Invalid address format: 0xG"}));
    QCOMPARE(r.notImported, QStringList{"0x0803"});
    // What the user is shown lists every skipped entry with its reason.
    QCOMPARE(ConfigManagerWidget::importSummary(r),
             QString("Entries written: 1 (1 registers)\n"
                     "Entries skipped: 6\n"
                     "  - " + refused + "\n"
                     "  - Invalid value for register: 0x0801\n"
                     "  - Invalid config for register: 0x0802\n"
                     "  - Register outside its region: 0x08FF\n"
                     "  - Invalid address format: 0xG\n"
                     "  - Not marked for import: 0x0803\n"
                     "Entries failed: 0"));
    const QList<QJsonObject> writes = writesIn(*sim);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].value("address").toInt(), 0x0804);
    QCOMPARE(sim->registers(1, 0x0800, 1).value(0), profileBefore);
    QCOMPARE(sim->registers(1, 0x0804, 1).value(0), quint16(4464));
    QCOMPARE(sim->registers(1, 0x0803, 1).value(0), notImported);

    // The bars end on the last write: region 1 of 1, entry 5 of the region's 7 keys.
    auto *dialog = host.panel->progressDialog();
    auto *regionBar = dialog->findChild<QProgressBar *>("progressBarRegion");
    auto *registerBar = dialog->findChild<QProgressBar *>("progressBarRegister");
    QCOMPARE(regionBar->maximum(), 1);
    QCOMPARE(regionBar->value(), 1);
    QCOMPARE(registerBar->maximum(), 7);
    QCOMPARE(registerBar->value(), 5);
    QCOMPARE(dialog->findChild<QLabel *>("labelRegion")->text(), QString("0x08"));
    QCOMPARE(dialog->findChild<QLabel *>("labelRegister")->text(), QString("0x0804"));
}

void TestConfigImport::faultStopsImport()
{
    auto sim = startSim();
    Host host;
    QVERIFY(host.connectTo(*sim));
    const QJsonObject doc =
        host.panel->buildDocument({RegisterMap::RegionPid, RegisterMap::RegionCurvePlan});
    // The third loop's first gain: the two loops before it are 14 entries of 2 words.
    const int failing = RegisterMap::PidFirst + 2 * 16;
    SimFault fault;
    fault.kind = SimFault::ExceptionAt;
    fault.value = failing;
    fault.code = 4;
    sim->addFault(fault);
    sim->clearRequests();

    const ConfigFileResult r = host.panel->importRegions(doc, {7, 8});
    QVERIFY(!r.success);
    QCOMPARE(r.total, 28);
    // The write's own reason, not another request's.
    QCOMPARE(r.message, QString("Writing register 0x0720 failed (exception 04 (device failure)); "
                                "28 registers were written before"));
    QCOMPARE(r.entriesWritten, 14);
    QCOMPARE(r.entriesFailed, 1);
    QCOMPARE(r.entriesNotSent, 35 + 5 - 15);
    QVERIFY(!host.panel->progressDialog()->isVisible());

    // Nothing after the failed write reached the device, and nothing is left queued:
    // once the thread has no command running, nothing more of the import can come.
    QTRY_VERIFY_WITH_TIMEOUT(host.thread->isIdle(), WaitMs);
    const QList<QJsonObject> writes = writesIn(*sim);
    QCOMPARE(writes.size(), 15);
    QCOMPARE(writes.last().value("address").toInt(), failing);
    QCOMPARE(host.thread->count(), 0);
}

void TestConfigImport::cancelStopsImport()
{
    SimConfig config;
    auto sim = startSim(config);
    Host host;
    QVERIFY(host.connectTo(*sim));
    const QJsonObject doc = host.panel->buildDocument({RegisterMap::RegionMultiPos});
    SimFault slow;
    slow.kind = SimFault::Delay;
    slow.value = 60;
    sim->addFault(slow);
    sim->clearRequests();

    // Cancel once a few writes went through.
    auto *dialog = host.panel->progressDialog();
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (dialog->isVisible() && writesIn(*sim).size() >= 3) {
            poll.stop();
            QTest::mouseClick(dialog->findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
        }
    });
    poll.start();
    const ConfigFileResult r = host.panel->importRegions(doc, {2});
    QVERIFY(!r.success);
    QVERIFY(r.total >= 3);
    QCOMPARE(r.message,
             QString("The import was cancelled; %1 registers were written before").arg(r.total));
    QCOMPARE(host.thread->count(), 0);

    // At most the write that was on the wire when Cancel came still lands.
    QTRY_VERIFY_WITH_TIMEOUT(host.thread->isIdle(), WaitMs);
    int onDevice = 0;
    const QList<QJsonObject> writes = writesIn(*sim);
    for (const QJsonObject &w : writes)
        onDevice += w.value("count").toInt();
    QVERIFY2(onDevice >= r.total && onDevice <= r.total + 2,
             qPrintable(QString("%1 written, %2 reported").arg(onDevice).arg(r.total)));
    QVERIFY(writes.size() < 112);
    QTRY_VERIFY_WITH_TIMEOUT(host.thread->mapperState() == FSM::OP, WaitMs);
}

void TestConfigImport::refusedBeforeWriting_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("dialog"); // what to do in the region dialog
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("message");
    QTest::newRow("no file") << "" << "" << true << "File path is empty";
    QTest::newRow("missing file") << "absent.cfg" << "" << true
                                  << "Cannot open file for reading: ";
    QTest::newRow("not json") << "garbage.cfg" << "" << true << "JSON parse error: ";
    QTest::newRow("no registers") << "noregisters.cfg" << "" << true
                                  << "Invalid JSON format: missing 'registers' section";
    QTest::newRow("region dialog cancelled")
        << "good.cfg" << "cancel" << true << "The user manually canceled the import";
    QTest::newRow("no region chosen") << "good.cfg" << "none" << true
                                      << "File parsing failed: missing 'Region' field";
    QTest::newRow("not connected") << "good.cfg" << "ok" << false
                                   << "The device is not connected";
    QTest::newRow("nothing to write")
        << "skipped.cfg" << "ok" << true
        << "Nothing to import: the chosen regions hold no entry that can be written\n"
           "Entries written: 0 (0 registers)\nEntries skipped: 2\n"
           "  - Invalid value for register: 0x0501\n"
           "  - Not marked for import: 0x0500\nEntries failed: 0";
    QTest::newRow("another device type refused")
        << "foreign.cfg" << "" << true
        << "The file is for device type \"Klemmer\"; nothing was written";
}

void TestConfigImport::refusedBeforeWriting()
{
    QFETCH(QString, file);
    QFETCH(QString, dialog);
    QFETCH(bool, connected);
    QFETCH(QString, message);

    auto writeFile = [&](const QString &name, const QByteArray &text) {
        QFile f(m_dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    writeFile("garbage.cfg", "\x01\x02 not json");
    writeFile("noregisters.cfg", "{\"metadata\": {}}");
    writeFile("good.cfg", "{\"registers\": {\"0x05\": {\"0x0500\": {\"config\": "
                          "{\"import\": true}, \"value\": [1, 2]}}}}");
    writeFile("skipped.cfg", "{\"registers\": {\"0x05\": {\"0x0500\": {\"config\": "
                             "{\"import\": false}, \"value\": [1]}, \"0x0501\": "
                             "{\"config\": {\"import\": true}, \"value\": []}}}}");
    writeFile("foreign.cfg", "{\"metadata\": {\"device_type\": \"Klemmer\"}, "
                             "\"registers\": {\"0x05\": {\"0x0500\": {\"config\": "
                             "{\"import\": true}, \"value\": [1, 2]}}}}");

    auto sim = startSim();
    Host host;
    if (connected)
        QVERIFY(host.connectTo(*sim));
    sim->clearRequests();

    if (dialog == "cancel")
        chooseRegions({5}, false);
    else if (dialog == "none")
        chooseRegions({});
    else if (dialog == "ok")
        chooseRegions({5});
    QString shown;
    if (!QFile::exists(m_dir.filePath(file)) && !file.isEmpty()) {
        // The file dialog itself refuses a missing file, so ask the panel directly.
        const ConfigFileResult r = host.panel->importFromFile(m_dir.filePath(file));
        QVERIFY(!r.success);
        shown = ConfigManagerWidget::importSummary(r);
    } else {
        if (file.isEmpty())
            onModal<QFileDialog>([](QFileDialog *d) { d->reject(); });
        else
            chooseFile(m_dir.filePath(file));
        // The question about another device's file is answered No; every other box
        // is the result.
        QStringList texts, details;
        onModal<FramelessMessageBox>([&texts, &details](FramelessMessageBox *box) {
            if (box->icon() == FramelessMessageBox::Question) {
                QTest::mouseClick(box->btnCancel(), Qt::LeftButton);
                return;
            }
            texts << box->text();
            details << box->informativeText();
            QTest::mouseClick(box->btnOk(), Qt::LeftButton);
        });
        QTest::mouseClick(host.panel->findChild<QPushButton *>("btnImport"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(texts, QStringList{"Import failed"}, WaitMs);
        shown = details.first();
    }
    QVERIFY2(shown.startsWith(message), qPrintable(shown));
    QVERIFY(host.window->messages.isEmpty());
    QVERIFY(!host.panel->progressDialog()->isVisible());
    QVERIFY(writesIn(*sim).isEmpty());
}

void TestConfigImport::foreignFileWrittenOnlyWhenConfirmed()
{
    auto sim = startSim();
    Host host;
    QVERIFY(host.connectTo(*sim));
    sim->clearRequests();
    QJsonObject doc = host.panel->buildDocument({RegisterMap::RegionCurvePlan});
    QJsonObject meta = doc.value("metadata").toObject();
    meta.insert("device_type", "Klemmer");
    doc.insert("metadata", meta);

    QStringList questions;
    onModal<FramelessMessageBox>([&questions](FramelessMessageBox *box) {
        questions << box->informativeText();
        QTest::mouseClick(box->btnOk(), Qt::LeftButton);
    });
    chooseRegions({RegisterMap::RegionCurvePlan});
    const ConfigFileResult r = host.panel->importDocument(doc);
    QVERIFY2(r.success, qPrintable(r.message));
    QCOMPARE(questions.size(), 1);
    QVERIFY2(questions.first().contains("\"Klemmer\""), qPrintable(questions.first()));
    QCOMPARE(writesIn(*sim).size(), int(RegisterMap::regionRegisters(8).size()));
}

QTEST_MAIN(TestConfigImport)
#include "tst_configimport.moc"
