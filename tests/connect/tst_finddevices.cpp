// "Find devices" on the Connect page of the real window, offscreen, against the
// in-process simulator serving three different grippers; the list kept in the settings
// file; and what a first start proposes.
#include "app/connect/finddeviceswidget.h"
#include "app/serialportscanner.h"
#include "app/tabs/connecttagwidget.h"
#include "comm/machinethread.h"
#include "shell/apptranslator.h"
#include "shell/languagetable.h"
#include "shell/settingsstore.h"
#include "sim/tarviksimulator.h"
#include "tests/support/appfixture.h"
#include "tests/support/deviceregisters.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

QString distinctProductId(int id)
{
    QString text;
    for (int i = 0; i < Dev::ProductIdCount; ++i)
        text += QStringLiteral("%1").arg(i == 3 ? id : Dev::FactoryProductId[i], 4, 16,
                                         QLatin1Char('0')).toUpper();
    return text;
}

SimConfig threeGrippers()
{
    SimConfig config;
    config.firstId = 1;
    config.lastId = 3;
    config.distinct = true;
    return config;
}

template <class T>
T *child(QWidget *root, const char *name)
{
    return root->findChild<T *>(QLatin1String(name));
}

void chooseTcp(AppFixture &app, int port)
{
    auto *mode = app.findPage<QComboBox *>(QStringLiteral("cBoxConnectMode"));
    mode->setCurrentIndex(mode->findData(int(ConnectTagWidget::ModeModbusTCP)));
    auto *page = app.findPage<QWidget *>(QStringLiteral("pageModbusTCP"));
    child<QComboBox>(page, "cBoxServerIP")->setCurrentText(QStringLiteral("127.0.0.1"));
    child<QSpinBox>(page, "sBoxPort")->setValue(port);
}

// Clicks Find and waits (bounded) for the search to end.
bool find(QWidget *root, const QString &ids, int timeoutMs = 20000)
{
    auto *widget = child<FindDevicesWidget>(root, "findDevicesWidget");
    child<QLineEdit>(widget, "lEditFindIds")->setText(ids);
    QSignalSpy ended(widget, &FindDevicesWidget::finished);
    QTest::mouseClick(child<QPushButton>(widget, "btnFindDevices"), Qt::LeftButton);
    return ended.wait(timeoutMs);
}

// The rows of the list: each column's text.
QList<QStringList> rows(QWidget *root)
{
    auto *tree = child<QTreeWidget>(root, "treeFoundDevices");
    QList<QStringList> out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QStringList row;
        for (int c = 0; c < tree->columnCount(); ++c)
            row << tree->topLevelItem(i)->text(c);
        out << row;
    }
    return out;
}

} // namespace

class TestFindDevices : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void listsEachAnsweringGripper();
    void cancelEndsTheSearch();
    void unavailableWhileConnected();
    void connectEndsASearch_data();
    void connectEndsASearch();
    void deviceRangeAndBadIds();
    void oldSettingsFileStillOpens();
    void firstStartProposes_data();
    void firstStartProposes();
    void textsFollowTheLanguage();
};

void TestFindDevices::cleanup()
{
    SerialPortScanner::setByIdDirectory(QStringLiteral("/dev/serial/by-id"));
    AppTranslator::instance()->load(LanguageTable::index(QStringLiteral("en_GB")));
}

void TestFindDevices::listsEachAnsweringGripper()
{
    AppFixture app;
    QVERIFY(app.start(threeGrippers()));
    const int port = app.sim()->tcpPort();
    chooseTcp(app, port);
    QWidget *root = app.findPage<QWidget *>(QStringLiteral("tabConnect"));
    QVERIFY(find(root, QStringLiteral("1-8")));
    const QString line = QStringLiteral("127.0.0.1:%1 (TCP)").arg(port);
    QList<QStringList> expected;
    for (int id = 1; id <= 3; ++id)
        expected << QStringList{QString::number(id), QStringLiteral("TVK-G40-80"),
                                distinctProductId(id), QStringLiteral("FW-V1.4.2"), line};
    QCOMPARE(rows(root), expected);
    QVERIFY(child<QLabel>(root, "labelFindStatus")->text().contains(QStringLiteral("3")));
    // The search only reads, and asks each id for the one identity word first.
    int probes = 0;
    for (const QJsonObject &r : app.sim()->requests()) {
        QCOMPARE(r.value(QStringLiteral("function")).toInt(), 3);
        probes += r.value(QStringLiteral("address")).toInt() == Dev::ProductModel
                  && r.value(QStringLiteral("count")).toInt() == 1;
    }
    QVERIFY(probes >= 3);

    // Kept with the connection settings, as another program reads the file...
    QSettings file(SettingsStore::instance()->settings()->fileName(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("Connection/findIds")).toString(),
             QStringLiteral("1-8"));
    QCOMPARE(file.value(QStringLiteral("Connection/foundDevices/size")).toInt(), 3);
    QCOMPARE(file.value(QStringLiteral("Connection/foundDevices/2/id")).toInt(), 2);
    QCOMPARE(file.value(QStringLiteral("Connection/foundDevices/2/productId")).toString(),
             distinctProductId(2));
    // ...and listed again by a page built afresh.
    // The mode and line searched are kept with it.
    QCOMPARE(file.value(QStringLiteral("Connection/mode")).toInt(),
             int(ConnectTagWidget::ModeModbusTCP));
    QCOMPARE(file.value(QStringLiteral("Connection/TCP/port")).toInt(), port);
    ConnectTagWidget fresh;
    QCOMPARE(rows(&fresh), expected);
    QCOMPARE(child<QLineEdit>(&fresh, "lEditFindIds")->text(), QStringLiteral("1-8"));

    // A double click takes the gripper's id into the page.
    auto *tree = child<QTreeWidget>(root, "treeFoundDevices");
    QTreeWidgetItem *third = tree->topLevelItem(2);
    QVERIFY(third);
    emit tree->itemDoubleClicked(third, 0);
    QCOMPARE(child<QSpinBox>(app.findPage<QWidget *>(QStringLiteral("pageModbusTCP")),
                             "sBoxDeviceID")->value(),
             3);
}

void TestFindDevices::cancelEndsTheSearch()
{
    AppFixture app;
    QVERIFY(app.start(threeGrippers()));
    chooseTcp(app, app.sim()->tcpPort());
    QWidget *root = app.findPage<QWidget *>(QStringLiteral("tabConnect"));
    auto *widget = child<FindDevicesWidget>(root, "findDevicesWidget");
    auto *progress = child<QProgressBar>(widget, "progressFind");
    child<QLineEdit>(widget, "lEditFindIds")->setText(QStringLiteral("1-247"));
    QSignalSpy ended(widget, &FindDevicesWidget::finished);
    QTest::mouseClick(child<QPushButton>(widget, "btnFindDevices"), Qt::LeftButton);
    QVERIFY(widget->isRunning());
    QVERIFY(!child<QPushButton>(widget, "btnFindDevices")->isEnabled());
    // Past the three grippers, into the silent ids.
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() >= 5, 10000);
    QTest::mouseClick(child<QPushButton>(widget, "btnCancelFind"), Qt::LeftButton);
    QVERIFY(ended.wait(5000));
    QVERIFY(!widget->isRunning());
    QVERIFY(progress->value() < 247);
    QCOMPARE(rows(root).size(), 3);
    QVERIFY(child<QLabel>(widget, "labelFindStatus")->text().startsWith(
        QStringLiteral("Cancelled")));
    QVERIFY(child<QPushButton>(widget, "btnFindDevices")->isEnabled());
    QVERIFY(!child<QPushButton>(widget, "btnCancelFind")->isEnabled());
}

// The connection has the line: the search waits for it to end.
void TestFindDevices::unavailableWhileConnected()
{
    AppFixture app;
    QVERIFY(app.start(threeGrippers()));
    QVERIFY(app.connectTcp());
    auto *button = app.findPage<QPushButton *>(QStringLiteral("btnFindDevices"));
    QVERIFY(!button->isEnabled());
    QVERIFY(button->toolTip().contains(QStringLiteral("disconnect")));
    app.clearRequests();
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!app.findPage<FindDevicesWidget *>(QStringLiteral("findDevicesWidget"))
                 ->isRunning());
    QVERIFY(app.disconnect());
    QTRY_VERIFY(button->isEnabled());
    QVERIFY(!button->toolTip().contains(QStringLiteral("disconnect")));
}

void TestFindDevices::connectEndsASearch_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Connect") << "btnConnect";
    QTest::newRow("Diagnose connection") << "btnDiagnose";
}

// Connect and the connection doctor take the line from a search still under way; what
// it found stays listed.
void TestFindDevices::connectEndsASearch()
{
    QFETCH(QString, button);
    AppFixture app;
    QVERIFY(app.start(threeGrippers()));
    chooseTcp(app, app.sim()->tcpPort());
    QWidget *root = app.findPage<QWidget *>(QStringLiteral("tabConnect"));
    auto *widget = child<FindDevicesWidget>(root, "findDevicesWidget");
    child<QLineEdit>(widget, "lEditFindIds")->setText(QStringLiteral("1-247"));
    QSignalSpy ended(widget, &FindDevicesWidget::finished);
    QTest::mouseClick(child<QPushButton>(widget, "btnFindDevices"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(rows(root).size() == 3, 10000);
    QTest::mouseClick(app.findPage<QPushButton *>(button), Qt::LeftButton);
    QVERIFY(!widget->isRunning());
    QCOMPARE(ended.count(), 1);
    QCOMPARE(rows(root).size(), 3);
    if (button == QLatin1String("btnDiagnose")) {
        auto *dialog = app.findPage<QDialog *>(QStringLiteral("DiagnoseDialog"));
        QVERIFY(dialog);
        dialog->reject();
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(app.thread()->mapperState() == FSM::OP, 10000);
    QVERIFY(!child<QPushButton>(widget, "btnFindDevices")->isEnabled());
    QVERIFY(app.disconnect());
}

void TestFindDevices::deviceRangeAndBadIds()
{
    AppFixture app;
    QVERIFY(app.start(threeGrippers()));
    chooseTcp(app, app.sim()->tcpPort());
    auto *page = app.findPage<QWidget *>(QStringLiteral("pageModbusTCP"));
    child<QSpinBox>(page, "sBoxDeviceID")->setValue(2);
    child<QSpinBox>(page, "sBoxDeviceNum")->setValue(3);
    QWidget *root = app.findPage<QWidget *>(QStringLiteral("tabConnect"));
    QTest::mouseClick(child<QPushButton>(root, "btnFindDeviceRange"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(root, "lEditFindIds")->text(), QStringLiteral("2-4"));
    QVERIFY(find(root, child<QLineEdit>(root, "lEditFindIds")->text()));
    QCOMPARE(rows(root).size(), 2);
    QCOMPARE(rows(root).at(0).at(0), QStringLiteral("2"));

    // Ids that are no ids: nothing is sent, the reason stays on the page, the list too.
    app.clearRequests();
    auto *widget = child<FindDevicesWidget>(root, "findDevicesWidget");
    for (const char *bad : {"0-3", "5-2", "1,x"}) {
        child<QLineEdit>(root, "lEditFindIds")->setText(QLatin1String(bad));
        QTest::mouseClick(child<QPushButton>(root, "btnFindDevices"), Qt::LeftButton);
        QVERIFY(!widget->isRunning());
        QVERIFY(child<QLabel>(root, "labelFindStatus")->text().contains(QStringLiteral("1..247")));
    }
    QCOMPARE(rows(root).size(), 2);
    QVERIFY(app.sim()->requests().isEmpty());

    // "CAN" has no line to search.
    auto *mode = app.findPage<QComboBox *>(QStringLiteral("cBoxConnectMode"));
    mode->setCurrentIndex(mode->findData(int(ConnectTagWidget::ModeCAN)));
    child<QLineEdit>(root, "lEditFindIds")->setText(QStringLiteral("1-3"));
    QTest::mouseClick(child<QPushButton>(root, "btnFindDevices"), Qt::LeftButton);
    QVERIFY(!widget->isRunning());
    QVERIFY(!child<QLabel>(root, "labelFindStatus")->text().isEmpty());
}

// A settings file of an earlier version (connection settings without a list), and one
// whose list was edited by hand: the page opens with what is usable.
void TestFindDevices::oldSettingsFileStillOpens()
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QSettings *settings = SettingsStore::instance()->settings();
    settings->remove(QStringLiteral("Connection"));
    settings->setValue(QStringLiteral("Connection/mode"), int(ConnectTagWidget::ModeModbusTCP));
    settings->setValue(QStringLiteral("Connection/TCP/deviceId"), 4);
    {
        ConnectTagWidget page;
        QVERIFY(!page.isFirstStart());
        QCOMPARE(child<QComboBox>(&page, "cBoxConnectMode")->currentData().toInt(),
                 int(ConnectTagWidget::ModeModbusTCP));
        QVERIFY(rows(&page).isEmpty());
        QCOMPARE(child<QLineEdit>(&page, "lEditFindIds")->text(), QStringLiteral("1-247"));
    }
    settings->setValue(QStringLiteral("Connection/findIds"), QStringLiteral("not ids"));
    settings->setValue(QStringLiteral("Connection/foundDevices/size"), 3);
    settings->setValue(QStringLiteral("Connection/foundDevices/1/id"), QStringLiteral("x"));
    settings->setValue(QStringLiteral("Connection/foundDevices/2/id"), 7);
    settings->setValue(QStringLiteral("Connection/foundDevices/2/model"), QStringLiteral("M"));
    settings->setValue(QStringLiteral("Connection/foundDevices/3/id"), 300);
    {
        ConnectTagWidget page;
        const QList<QStringList> listed = rows(&page);
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().mid(0, 2), (QStringList{QStringLiteral("7"),
                                                        QStringLiteral("M")}));
        QCOMPARE(child<QLineEdit>(&page, "lEditFindIds")->text(), QStringLiteral("1-247"));
    }
    settings->remove(QStringLiteral("Connection"));
    QDir::setCurrent(previous);
}

void TestFindDevices::firstStartProposes_data()
{
    QTest::addColumn<bool>("adapter");
    QTest::newRow("no adapter: the virtual gripper") << false;
    QTest::newRow("an adapter by its stable name") << true;
}

void TestFindDevices::firstStartProposes()
{
    QFETCH(bool, adapter);
    // An empty settings file and an identity folder of the test's own.
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QSettings *settings = SettingsStore::instance()->settings();
    settings->remove(QStringLiteral("Connection"));
    QTemporaryDir byId;
    SerialPortScanner::setByIdDirectory(byId.path());
    const QString link =
        byId.filePath(QStringLiteral("usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0"));
    QFile tty(dir.filePath(QStringLiteral("ttyUSB7")));
    if (adapter) {
        QVERIFY(tty.open(QIODevice::WriteOnly));
        tty.close();
        QVERIFY(QFile::link(tty.fileName(), link));
        // A dangling link is an adapter that is gone: never proposed.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")),
                            byId.filePath(QStringLiteral("usb-0000-gone"))));
    }
    ConnectTagWidget page;
    QVERIFY(page.isFirstStart());
    const int mode = child<QComboBox>(&page, "cBoxConnectMode")->currentData().toInt();
    auto *note = child<QLabel>(&page, "labelFirstStart");
    QVERIFY(!note->isHidden());
    if (adapter) {
        QCOMPARE(mode, int(ConnectTagWidget::ModeModbusRTU));
        QCOMPARE(child<QComboBox>(&page, "cBoxRtuName")->currentText(), link);
        QCOMPARE(child<QComboBox>(&page, "cBoxBaud")->currentText(), QStringLiteral("115200"));
        QVERIFY(note->text().contains(link));
    } else {
        QCOMPARE(mode, int(ConnectTagWidget::ModeVirtualGripper));
        // What is proposed works: the virtual gripper is found.
        QVERIFY(find(&page, QStringLiteral("1-3")));
        QCOMPARE(rows(&page).size(), 1);
        QCOMPARE(rows(&page).first().first(), QStringLiteral("1"));
    }
    settings->remove(QStringLiteral("Connection"));
    QDir::setCurrent(previous);
}

void TestFindDevices::textsFollowTheLanguage()
{
    AppFixture app;
    QVERIFY(app.start(threeGrippers()));
    chooseTcp(app, 1);  // nobody listens there: the failure must stay on the page
    QWidget *root = app.findPage<QWidget *>(QStringLiteral("tabConnect"));
    QVERIFY(find(root, QStringLiteral("1-2")));
    auto *status = child<QLabel>(root, "labelFindStatus");
    QVERIFY2(status->text().startsWith(QStringLiteral("The search could not start")),
             qPrintable(status->text()));
    AppTranslator::instance()->load(LanguageTable::index(QStringLiteral("zh_CN")));
    QTRY_COMPARE(child<QPushButton>(root, "btnFindDevices")->text(),
                 QStringLiteral("查找设备"));
    QVERIFY2(status->text().startsWith(QStringLiteral("无法在")), qPrintable(status->text()));
    auto *tree = child<QTreeWidget>(root, "treeFoundDevices");
    QCOMPARE(tree->headerItem()->text(0), QStringLiteral("站号"));
    AppTranslator::instance()->load(LanguageTable::index(QStringLiteral("en_GB")));
    QTRY_COMPARE(child<QPushButton>(root, "btnFindDevices")->text(),
                 QStringLiteral("Find devices"));
}

QTEST_MAIN(TestFindDevices)
#include "tst_finddevices.moc"
