// The advanced and about pages in the real window, connected over Modbus TCP to the
// simulated gripper: the reciprocating moves that reach the device, stopping them,
// the recorded run count per product and its clearing, the chart controls, the
// product identity and its edits, the language switch and a disconnect mid-run.
#include "app/global.h"
#include "app/mainwidget.h"
#include "app/mainwindow.h"
#include "app/tabs/abouttagwidget.h"
#include "app/tabs/advancedtagwidget.h"
#include "app/pages/dynamiclinechart.h"
#include "app/pages/monitorwidget.h"
#include "app/pages/valuedialog.h"
#include "comm/idatamodel.h"
#include "model/recipmotionthread.h"
#include "shell/productdatabase.h"
#include "shell/settingsstore.h"
#include "sim/simconfig.h"
#include "sim/tarviksimulator.h"
#include "tests/support/appfixture.h"
#include "tests/support/deviceregisters.h"
#include "tests/support/modaldriver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QGroupBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

#include <array>
#include <functional>
#include <memory>

namespace {

constexpr int WaitMs = 10000;
constexpr int ModbusWriteAndRead = 23;
constexpr int ModbusRead = 3;

const QString ProductId = QStringLiteral("12345678000000000000ABCD");
constexpr int MapMin = 1000;
constexpr int MapMax = 74565;

std::array<quint16, 2> longWords(int v)
{
    std::array<unsigned short, 2> w{};
    IDataModel::setLongABCD(v, w.data());
    return {w[0], w[1]};
}

QVector<quint16> textWords(const QByteArray &text, int count)
{
    QVector<quint16> words(count, 0);
    for (int i = 0; i < text.size() && i < 2 * count; ++i)
        words[i / 2] |= quint16(uchar(text.at(i))) << (i % 2 ? 0 : 8);
    return words;
}

QList<int> valuesOf(const QJsonObject &request)
{
    QList<int> out;
    for (const QJsonValue &v : request.value(QStringLiteral("values")).toArray())
        out << v.toInt();
    return out;
}

bool isWriteAt(const QJsonObject &r, int address)
{
    return r.value(QStringLiteral("function")).toInt() == ModbusWriteAndRead
           && r.value(QStringLiteral("address")).toInt() == address;
}

void press(QDialog *dialog, const char *button)
{
    QTest::mouseClick(dialog->findChild<QAbstractButton *>(QLatin1String(button)),
                      Qt::LeftButton);
}

bool hasHan(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

} // namespace

class TestAdvancedE2E : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void aboutShowsIdentity();
    void reciprocatingMovesUseMappingLimits();
    void stopDuringLongPauseEndsAtOnce();
    void recordedRunAddsMovesToProduct();
    void clearRunCount_data();
    void clearRunCount();
    void chartReadStopsAndResumesPolling();
    void chartClearEmptiesCharts();
    void productModelWrite_data();
    void productModelWrite();
    void identityEditsAdminOnly_data();
    void identityEditsAdminOnly();
    void languageSwitchRerendersEveryText();
    void disconnectWhileRunningStopsMotion();

private:
    template <typename T>
    T *child(const QString &name) const;
    QList<QJsonObject> motionRequests() const;
    // Starts a run with these waits and returns once the device has seen `moves`.
    bool runMoves(int forwardWait, int reverseWait, int moves);
    // Clicks Stop and waits until the pacing thread is gone and the moves are sent.
    bool stopRun();
    // Every text the window shows, keyed by where it is shown.
    QMap<QString, QString> visibleTexts() const;
    void setLanguage(int index);

    std::unique_ptr<AppFixture> m_fx;
    AdvancedTagWidget *m_advanced = nullptr;
    AboutTagWidget *m_about = nullptr;
};

template <typename T>
T *TestAdvancedE2E::child(const QString &name) const
{
    return reinterpret_cast<QWidget *>(m_fx->window())->findChild<T *>(name);
}

void TestAdvancedE2E::initTestCase()
{
    SimConfig config;
    auto &state = config.state[1];
    const std::array<int, 6> id{0x1234, 0x5678, 0, 0, 0, 0xABCD};
    for (int i = 0; i < Dev::ProductIdCount; ++i)
        state[Dev::ProductId + i] = quint16(id[size_t(i)]);
    const auto putLong = [&state](int addr, int v) {
        const auto w = longWords(v);
        state[addr] = w[0];
        state[addr + 1] = w[1];
    };
    putLong(Dev::PosMappingMin, MapMin);
    putLong(Dev::PosMappingMax, MapMax);
    const auto putText = [&state](int addr, const QByteArray &text, int count) {
        const QVector<quint16> words = textWords(text, count);
        for (int i = 0; i < count; ++i)
            state[addr + i] = words.at(i);
    };
    putText(Dev::ProductModel, "TVK-G40", Dev::ProductModelCount);
    putText(Dev::ProductSerial, "SN-0042", Dev::ProductSerialCount);
    putText(Dev::DriverVersion, "DRV 2.1.0", Dev::DriverVersionCount);
    putText(Dev::HardwareVersion, "HW-B", Dev::HardwareVersionCount);

    m_fx = std::make_unique<AppFixture>();
    QVERIFY(m_fx->start(config));
    m_advanced = child<AdvancedTagWidget>(QStringLiteral("tabAdvanced"));
    m_about = child<AboutTagWidget>(QStringLiteral("tabAbout"));
    QVERIFY(m_advanced);
    QVERIFY(m_about);
    QVERIFY(ProductDatabase::instance()->isOpen());
    QVERIFY(!m_advanced->findChild<QPushButton *>("btnRecipMotionRun")->isEnabled());
    QVERIFY(m_fx->connectTcp());
    QTRY_VERIFY_WITH_TIMEOUT(
        m_advanced->findChild<QPushButton *>("btnRecipMotionRun")->isEnabled(), WaitMs);
}

void TestAdvancedE2E::cleanupTestCase()
{
    Global::setAdmin(false);
    m_fx.reset();
}

void TestAdvancedE2E::init()
{
    QVERIFY(m_fx->waitIdle());
    m_fx->clearRequests();
}

QList<QJsonObject> TestAdvancedE2E::motionRequests() const
{
    QList<QJsonObject> out;
    for (const QJsonObject &r : m_fx->requests()) {
        if (isWriteAt(r, Dev::MotionMode))
            out << r;
    }
    return out;
}

bool TestAdvancedE2E::runMoves(int forwardWait, int reverseWait, int moves)
{
    m_advanced->findChild<QSpinBox *>("sBoxMotionForwardWait")->setValue(forwardWait);
    m_advanced->findChild<QSpinBox *>("sBoxMotionBackWait")->setValue(reverseWait);
    auto *run = m_advanced->findChild<QPushButton *>("btnRecipMotionRun");
    QTest::mouseClick(run, Qt::LeftButton);
    if (run->text() != QStringLiteral("Stop"))
        return false;
    QDeadlineTimer deadline(WaitMs);
    while (!deadline.hasExpired() && motionRequests().size() < moves)
        QTest::qWait(10);
    return motionRequests().size() >= moves;
}

bool TestAdvancedE2E::stopRun()
{
    auto *run = m_advanced->findChild<QPushButton *>("btnRecipMotionRun");
    QTest::mouseClick(run, Qt::LeftButton);
    if (run->text() != QStringLiteral("Run"))
        return false;
    if (!m_advanced->motionThread()->wait(WaitMs))
        return false;
    // Moves asked for just before the stop are still on their way to the device.
    QCoreApplication::processEvents();
    return m_fx->waitIdle();
}

void TestAdvancedE2E::aboutShowsIdentity()
{
    QCOMPARE(m_about->findChild<QLineEdit *>("lEditProductID")->text(), ProductId);
    QCOMPARE(m_about->findChild<QLineEdit *>("lEditProductModel")->text(),
             QStringLiteral("TVK-G40"));
    QCOMPARE(m_about->findChild<QLineEdit *>("dclEditProductSN")->text(),
             QStringLiteral("SN-0042"));
    QCOMPARE(m_about->findChild<QLineEdit *>("lEditDriverVer")->text(),
             QStringLiteral("DRV 2.1.0"));
    QCOMPARE(m_about->findChild<QLineEdit *>("dclEditHardwareVer")->text(),
             QStringLiteral("HW-B"));
}

void TestAdvancedE2E::reciprocatingMovesUseMappingLimits()
{
    m_advanced->findChild<QCheckBox *>("checkBoxRecordData")->setChecked(false);
    const QVector<quint16> block = m_fx->sim()->registers(1, Dev::MotionMode,
                                                          Dev::MotionBlockCount);
    const auto max = longWords(MapMax);
    const auto min = longWords(MapMin);
    const QList<int> forward{block[0], max[0], max[1], block[3], block[4], block[5], block[6], 1};
    const QList<int> reverse{block[0], min[0], min[1], block[3], block[4], block[5], block[6], 1};

    QVERIFY(runMoves(100, 100, 3));
    // The wait inputs are locked while the motion runs.
    QTRY_VERIFY(!m_advanced->findChild<QSpinBox *>("sBoxMotionForwardWait")->isEnabled());
    QVERIFY(!m_advanced->findChild<QCheckBox *>("checkBoxRecordData")->isEnabled());
    QVERIFY(stopRun());

    const QList<QJsonObject> moves = motionRequests();
    QVERIFY(moves.size() >= 3);
    for (int i = 0; i < moves.size(); ++i) {
        QCOMPARE(moves.at(i).value(QStringLiteral("read_address")).toInt(), Dev::MotionMode);
        QCOMPARE(moves.at(i).value(QStringLiteral("read_count")).toInt(), Dev::MotionBlockCount);
        QCOMPARE(valuesOf(moves.at(i)), i % 2 ? reverse : forward);
    }
    QTRY_VERIFY(m_advanced->findChild<QSpinBox *>("sBoxMotionForwardWait")->isEnabled());
    QVERIFY(m_advanced->findChild<QCheckBox *>("checkBoxRecordData")->isEnabled());
}

void TestAdvancedE2E::stopDuringLongPauseEndsAtOnce()
{
    QVERIFY(runMoves(100000, 100000, 1));
    RecipMotionThread *motion = m_advanced->motionThread();
    QVERIFY(motion->isRunning());
    QTest::mouseClick(m_advanced->findChild<QPushButton *>("btnRecipMotionRun"),
                      Qt::LeftButton);
    // Well inside the 100 s pause it was sitting in.
    QVERIFY(motion->wait(QDeadlineTimer(100)));
    QVERIFY(m_fx->waitIdle());
    QCOMPARE(motionRequests().size(), 1);
}

void TestAdvancedE2E::recordedRunAddsMovesToProduct()
{
    ProductDatabase *db = ProductDatabase::instance();
    const qint64 before = db->runCount(ProductId);
    QCOMPARE(before, 0); // the runs above were not recorded
    auto *count = m_about->findChild<QSpinBox *>("sBoxRunCount");
    m_advanced->findChild<QCheckBox *>("checkBoxRecordData")->setChecked(true);

    QVERIFY(runMoves(100, 100, 3));
    QVERIFY(stopRun());
    const int first = int(motionRequests().size());
    QCOMPARE(db->runCount(ProductId), qint64(first));
    QCOMPARE(count->value(), first);

    // A second run adds to the same product's row.
    m_fx->clearRequests();
    QVERIFY(runMoves(100, 100, 2));
    QVERIFY(stopRun());
    const int second = int(motionRequests().size());
    QCOMPARE(db->runCount(ProductId), qint64(first + second));
    QCOMPARE(count->value(), first + second);
    m_advanced->findChild<QCheckBox *>("checkBoxRecordData")->setChecked(false);
}

void TestAdvancedE2E::clearRunCount_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("cancelled") << false;
    QTest::newRow("confirmed") << true;
}

void TestAdvancedE2E::clearRunCount()
{
    QFETCH(bool, confirm);
    ProductDatabase *db = ProductDatabase::instance();
    const qint64 before = db->runCount(ProductId);
    QVERIFY(before > 0);
    auto *count = m_about->findChild<QSpinBox *>("sBoxRunCount");
    QCOMPARE(count->value(), int(before));

    ModalDriver driver({[confirm](QDialog *box) { press(box, confirm ? "btnOk" : "btnCancel"); }});
    QTest::mouseClick(m_about->findChild<QPushButton *>("btnRunCountClear"), Qt::LeftButton);
    QCOMPARE(driver.titles, QStringList{QStringLiteral("Tip")});
    QCOMPARE(db->runCount(ProductId), confirm ? 0 : before);
    QCOMPARE(count->value(), confirm ? 0 : int(before));
}

void TestAdvancedE2E::chartReadStopsAndResumesPolling()
{
    auto *main = reinterpret_cast<QWidget *>(m_fx->window())->findChild<MainWidget *>();
    QVERIFY(main);
    auto *button = m_advanced->findChild<QPushButton *>("btnChartRead");
    auto *cycle = m_advanced->findChild<QSpinBox *>("sBoxReadCycle");
    auto livePolls = [this] {
        int n = 0;
        for (const QJsonObject &r : m_fx->requests())
            n += r.value(QStringLiteral("function")).toInt() == ModbusRead
                 && r.value(QStringLiteral("address")).toInt() == Dev::LiveBlockFirst
                 && r.value(QStringLiteral("count")).toInt() == Dev::LiveBlockCount;
        return n;
    };
    QTRY_VERIFY_WITH_TIMEOUT(livePolls() > 0, WaitMs);

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!main->chartReading());
    QCOMPARE(button->text(), QStringLiteral("Start"));
    QVERIFY(cycle->isEnabled());
    QVERIFY(m_fx->waitIdle());
    m_fx->clearRequests();
    QTest::qWait(400); // eight ticks of the poll timer
    QCOMPARE(livePolls(), 0);

    cycle->setValue(120);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(main->chartReading());
    QCOMPARE(main->readCycle(), 120);
    QCOMPARE(button->text(), QStringLiteral("Stop"));
    QVERIFY(!cycle->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(livePolls() > 0, WaitMs);

    // Back to the usual cycle for what follows.
    QTest::mouseClick(button, Qt::LeftButton);
    cycle->setValue(50);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(main->readCycle(), 50);
}

void TestAdvancedE2E::chartClearEmptiesCharts()
{
    auto *monitor = reinterpret_cast<QWidget *>(m_fx->window())->findChild<MonitorWidget *>();
    QVERIFY(monitor);
    const QList<DynamicLineChart *> charts{monitor->positionChart(), monitor->speedChart(),
                                           monitor->currentChart()};
    for (DynamicLineChart *c : charts)
        QTRY_VERIFY_WITH_TIMEOUT(!c->mainSeries()->points().isEmpty(), WaitMs);
    QTest::mouseClick(m_advanced->findChild<QPushButton *>("btnChartClear"), Qt::LeftButton);
    for (DynamicLineChart *c : charts)
        QVERIFY(c->mainSeries()->points().isEmpty());
}

void TestAdvancedE2E::productModelWrite_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("stored");
    const QString forty = QStringLiteral("TVK-0123456789-ABCDEFGHIJKLMNOPQRSTUVWXY");
    QCOMPARE(forty.size(), 40);
    QTest::newRow("40 characters") << forty << forty.left(32).toLatin1();
    QTest::newRow("3 characters") << QStringLiteral("G10") << QByteArray("G10");
    QTest::newRow("from the list") << QStringLiteral("TVK-20") << QByteArray("TVK-20");
}

void TestAdvancedE2E::productModelWrite()
{
    QFETCH(QString, model);
    QFETCH(QByteArray, stored);
    ProductDatabase *db = ProductDatabase::instance();
    QList<QVariantMap> rows;
    QVERIFY(db->query(QStringLiteral("DELETE FROM \"productModel\""), rows));
    QVERIFY(db->query(QStringLiteral("INSERT INTO \"productModel\" (\"id\", \"name\") "
                                     "VALUES (1, 'TVK-10'), (2, 'TVK-20')"),
                      rows));
    auto *shown = m_about->findChild<QLineEdit *>("lEditProductModel");
    const QString current = shown->text();

    QStringList offered;
    QString preset;
    ModalDriver driver({[&](QDialog *dialog) {
        auto *box = dialog->findChild<QComboBox *>(QStringLiteral("cBoxProductModel"));
        for (int i = 0; i < box->count(); ++i)
            offered << box->itemText(i);
        preset = box->currentText();
        const int index = box->findText(model);
        if (index >= 0)
            box->setCurrentIndex(index);
        else
            box->setCurrentText(model);
        press(dialog, "btnOk");
    }});
    QTest::mouseClick(m_about->findChild<QPushButton *>("btnProductModelChange"),
                      Qt::LeftButton);
    QCOMPARE(driver.titles, QStringList{QStringLiteral("Model Update")});
    QCOMPARE(offered, (QStringList{QStringLiteral("TVK-10"), QStringLiteral("TVK-20")}));
    QCOMPARE(preset, current);

    QVERIFY(m_fx->waitIdle());
    QList<QJsonObject> writes;
    for (const QJsonObject &r : m_fx->requests())
        if (isWriteAt(r, Dev::ProductModel))
            writes << r;
    QCOMPARE(writes.size(), 1);
    QList<int> expected;
    for (quint16 w : textWords(stored, Dev::ProductModelCount))
        expected << int(w);
    QCOMPARE(valuesOf(writes.first()), expected);
    QCOMPARE(m_fx->sim()->registers(1, Dev::ProductModel, Dev::ProductModelCount),
             textWords(stored, Dev::ProductModelCount));
    QTRY_COMPARE_WITH_TIMEOUT(shown->text(), QString::fromLatin1(stored), WaitMs);
}

void TestAdvancedE2E::identityEditsAdminOnly_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("newText");
    QTest::newRow("serial number") << QStringLiteral("dclEditProductSN") << int(Dev::ProductSerial)
                                   << QStringLiteral("Product SN") << QStringLiteral("SN-7788");
    QTest::newRow("hardware version")
        << QStringLiteral("dclEditHardwareVer") << int(Dev::HardwareVersion)
        << QStringLiteral("Hardware Version") << QStringLiteral("HW-C2");
}

void TestAdvancedE2E::identityEditsAdminOnly()
{
    QFETCH(QString, field);
    QFETCH(int, address);
    QFETCH(QString, title);
    QFETCH(QString, newText);
    auto *edit = m_about->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    const QString before = edit->text();

    // Outside administrator mode a double-click opens nothing and writes nothing.
    Global::setAdmin(false);
    {
        ModalDriver driver;
        QTest::mouseDClick(edit, Qt::LeftButton);
        QTest::qWait(100);
        QVERIFY(driver.titles.isEmpty());
    }
    QVERIFY(m_fx->waitIdle());
    for (const QJsonObject &r : m_fx->requests())
        QVERIFY(!isWriteAt(r, address));

    Global::setAdmin(true);
    QString currentShown;
    ModalDriver driver({[&](QDialog *dialog) {
        currentShown = dialog->findChild<QLineEdit *>(QStringLiteral("dclEditCurrentValue"))
                           ->text();
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(newText);
        press(dialog, "btnOk");
    }});
    QTest::mouseDClick(edit, Qt::LeftButton);
    Global::setAdmin(false);
    QCOMPARE(driver.titles, QStringList{title});
    QCOMPARE(currentShown, before);
    QVERIFY(m_fx->waitIdle());
    QList<QJsonObject> writes;
    for (const QJsonObject &r : m_fx->requests())
        if (isWriteAt(r, address))
            writes << r;
    QCOMPARE(writes.size(), 1);
    QCOMPARE(valuesOf(writes.first()), ValueDialog::textToRegisters(newText));
    QTRY_COMPARE_WITH_TIMEOUT(edit->text(), newText, WaitMs);
}

QMap<QString, QString> TestAdvancedE2E::visibleTexts() const
{
    QMap<QString, QString> texts;
    auto *window = reinterpret_cast<QWidget *>(m_fx->window());
    const auto widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        const QString key = QString::fromLatin1(w->metaObject()->className())
                            + QLatin1Char('/') + w->objectName() + QLatin1Char('@')
                            + QString::number(reinterpret_cast<quintptr>(w), 16);
        if (auto *label = qobject_cast<QLabel *>(w))
            texts[key] = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts[key] = button->text();
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            texts[key] = group->title();
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            texts[key] = edit->text();
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                texts[key + QStringLiteral("#%1").arg(i)] = combo->itemText(i);
        } else if (auto *bar = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < bar->count(); ++i)
                texts[key + QStringLiteral("#%1").arg(i)] = bar->tabText(i);
        } else if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            const QAbstractItemModel *model = view->model();
            // A combo box's popup list repeats its items, which are covered above.
            if (!model || w->inherits("QComboBoxListView"))
                continue;
            for (int c = 0; c < model->columnCount(); ++c)
                texts[key + QStringLiteral("#h%1").arg(c)] =
                    model->headerData(c, Qt::Horizontal).toString();
            for (int r = 0; r < model->rowCount(); ++r)
                for (int c = 0; c < model->columnCount(); ++c)
                    texts[key + QStringLiteral("#%1,%2").arg(r).arg(c)] =
                        model->index(r, c).data().toString();
        }
    }
    return texts;
}

void TestAdvancedE2E::setLanguage(int index)
{
    auto *languages = m_advanced->findChild<QComboBox *>("cBoxLanguage");
    languages->setCurrentIndex(languages->findData(index));
    QTest::mouseClick(m_advanced->findChild<QPushButton *>("btnLanguageSet"), Qt::LeftButton);
}

void TestAdvancedE2E::languageSwitchRerendersEveryText()
{
    QSettings *settings = SettingsStore::instance()->settings();
    setLanguage(0);
    QCOMPARE(settings->value(QStringLiteral("AppSettings/Language")).toString(),
             QStringLiteral("zh_CN"));
    const QMap<QString, QString> chinese = visibleTexts();
    auto *languages = m_advanced->findChild<QComboBox *>("cBoxLanguage");
    const QString languageKey = QStringLiteral("cBoxLanguage");

    // The enumerations of the pages are shown translated to begin with.
    int enumerated = 0;
    for (QComboBox *combo : reinterpret_cast<QWidget *>(m_fx->window())
                                ->findChildren<QComboBox *>()) {
        if (combo == languages || combo->count() == 0 || !combo->itemData(0).isValid())
            continue;
        bool han = false;
        for (int i = 0; i < combo->count(); ++i)
            han = han || hasHan(combo->itemText(i));
        enumerated += han;
    }
    QVERIFY2(enumerated >= 5, qPrintable(QString::number(enumerated)));

    setLanguage(1);
    QCOMPARE(settings->value(QStringLiteral("AppSettings/Language")).toString(),
             QStringLiteral("en_GB"));
    const QMap<QString, QString> english = visibleTexts();
    QCOMPARE(english.keys(), chinese.keys());
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
        if (it.key().contains(languageKey))
            continue; // the language names are shown in their own language
        QVERIFY2(!hasHan(it.value()), qPrintable(it.key() + QLatin1String(": ") + it.value()));
    }
    QCOMPARE(languages->currentData().toInt(), 1);

    setLanguage(0);
    QCOMPARE(settings->value(QStringLiteral("AppSettings/Language")).toString(),
             QStringLiteral("zh_CN"));
    const QMap<QString, QString> again = visibleTexts();
    for (auto it = chinese.cbegin(); it != chinese.cend(); ++it)
        QVERIFY2(again.value(it.key()) == it.value(),
                 qPrintable(it.key() + QLatin1String(": ") + it.value() + QLatin1String(" / ")
                            + again.value(it.key())));
    // Leave the window in the source language for what follows.
    setLanguage(1);
}

void TestAdvancedE2E::disconnectWhileRunningStopsMotion()
{
    ProductDatabase *db = ProductDatabase::instance();
    const qint64 before = db->runCount(ProductId);
    m_advanced->findChild<QCheckBox *>("checkBoxRecordData")->setChecked(true);
    QVERIFY(runMoves(100, 100, 2));
    QVERIFY(m_fx->disconnect());
    RecipMotionThread *motion = m_advanced->motionThread();
    // The page waited for the pacing thread while the connection went down.
    QVERIFY(motion->isFinished());
    auto *run = m_advanced->findChild<QPushButton *>("btnRecipMotionRun");
    QTRY_COMPARE_WITH_TIMEOUT(run->text(), QStringLiteral("Run"), WaitMs);
    QVERIFY(!run->isEnabled());
    QVERIFY(!m_advanced->isRecipRunning());
    // The moves made before the disconnect are recorded too.
    QVERIFY(db->runCount(ProductId) >= before + 2);
}

QTEST_MAIN(TestAdvancedE2E)
#include "tst_advancede2e.moc"
