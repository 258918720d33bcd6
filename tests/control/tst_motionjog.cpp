// The motion tab against the simulated gripper in the real window: its command fields
// are empty until the device's command block was read and again after disconnecting,
// with Go and the jog buttons unusable meanwhile; each jog click moves the gripper one
// step from where it stands, at the speed and force of the fields, within the position
// limits, and only with the drive enabled. What reaches the device is checked at the
// simulator with the addresses of the device's tables.
#include "app/pages/motiontabwidget.h"
#include "app/pages/siderwidget.h"
#include "comm/communicationinterface.h"
#include "comm/idatamodel.h"
#include "comm/machinethread.h"
#include "model/tarvikdatamodel.h"
#include "sim/simconfig.h"
#include "sim/tarviksimulator.h"
#include "tests/support/appfixture.h"
#include "tests/support/deviceregisters.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <QtTest>

#include <array>

namespace {

constexpr int WaitMs = 20000;
constexpr int ModbusWriteAndRead = 23;
// The position limits the simulated gripper is given (user units).
constexpr int PosMin = 0;
constexpr int PosMax = 600;

QList<int> longWords(int v)
{
    std::array<unsigned short, 2> w{};
    IDataModel::setLongABCD(v, w.data());
    return {w[0], w[1]};
}

int toLong(const QVector<quint16> &w)
{
    const std::array<unsigned short, 2> words{w.at(0), w.at(1)};
    return IDataModel::getLongABCD(words.data());
}

QList<int> valuesOf(const QJsonObject &request)
{
    QList<int> out;
    for (const QJsonValue &v : request.value(QStringLiteral("values")).toArray())
        out << v.toInt();
    return out;
}

// The motion commands (write-and-read from the mode register) since the last clear.
QList<QJsonObject> motionCommands(const AppFixture &app)
{
    QList<QJsonObject> out;
    for (const QJsonObject &r : app.requests()) {
        if (r.value(QStringLiteral("function")).toInt() == ModbusWriteAndRead
            && r.value(QStringLiteral("address")).toInt() == Dev::MotionMode)
            out << r;
    }
    return out;
}

SimConfig gripper(int driveEnable)
{
    SimConfig config;
    QMap<int, quint16> &regs = config.state[1];
    regs[Dev::DriveEnable] = quint16(driveEnable);
    const QList<int> min = longWords(PosMin), max = longWords(PosMax);
    regs[Dev::PosMappingMin] = quint16(min[0]);
    regs[Dev::PosMappingMin + 1] = quint16(min[1]);
    regs[Dev::PosMappingMax] = quint16(max[0]);
    regs[Dev::PosMappingMax + 1] = quint16(max[1]);
    // The command block as the device holds it: relative, 300, speed 40, force 30,
    // slopes 500 and 600.
    const QList<int> block = QList<int>{1} + longWords(300) + QList<int>{40, 30, 500, 600};
    for (int i = 0; i < block.size(); ++i)
        regs[Dev::MotionMode + i] = quint16(block[i]);
    return config;
}

} // namespace

class TestMotionJog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void commandFieldsEmptyUntilRead();
    void jogMovesOneStep_data();
    void jogMovesOneStep();
    void jogNeedsTheDrive();

private:
    MotionTabWidget *motion() const
    {
        return reinterpret_cast<QWidget *>(m_fx->window())->findChild<MotionTabWidget *>();
    }
    int actualPosition() const
    {
        return toLong(m_fx->sim()->registers(1, Dev::ActUserPosition, 2));
    }
    // The position as the program last read it.
    int readPosition() const
    {
        const auto *image =
            static_cast<const TarvikDataModel *>(m_fx->thread()->commInterface()->dataModel());
        return toLong(image->registers(Dev::ActUserPosition, 2));
    }

    std::unique_ptr<AppFixture> m_fx;
};

// One window for all cases: a second one would take over the pages of the first.
void TestMotionJog::initTestCase()
{
    m_fx = std::make_unique<AppFixture>();
    QVERIFY(m_fx->start(gripper(1)));
}

void TestMotionJog::cleanupTestCase()
{
    m_fx.reset();
}

void TestMotionJog::commandFieldsEmptyUntilRead()
{
    MotionTabWidget *page = motion();
    auto *mode = page->findChild<QComboBox *>("cBoxMovementMode");
    const QList<QAbstractSpinBox *> fields{
        page->findChild<QDoubleSpinBox *>("dSBoxPosition"),
        page->findChild<QSpinBox *>("sBoxSpeed"), page->findChild<QSpinBox *>("sBoxForce"),
        page->findChild<QSpinBox *>("sBoxUpSlope"), page->findChild<QSpinBox *>("sBoxDownSlope")};
    auto *go = page->findChild<QPushButton *>("btnGo");
    auto *jogBack = page->findChild<QToolButton *>("btnJogBack");
    auto *jogForward = page->findChild<QToolButton *>("btnJogForward");
    auto shownTexts = [&] {
        QStringList texts{mode->currentText()};
        for (QAbstractSpinBox *f : fields)
            texts << f->text();
        return texts;
    };
    const QStringList empty(6, QString());
    QCOMPARE(shownTexts(), empty);
    QVERIFY(!go->isEnabled() && !jogBack->isEnabled() && !jogForward->isEnabled());
    QCOMPARE(page->findChild<QDoubleSpinBox *>("dSBoxJogStep")->value(), 1.0);

    QVERIFY(m_fx->connectTcp());
    QTRY_COMPARE(shownTexts(), (QStringList{QStringLiteral("Relative"), "300", "40", "30",
                                            "500", "600"}));
    QTRY_VERIFY(go->isEnabled() && jogBack->isEnabled() && jogForward->isEnabled());

    QVERIFY(m_fx->disconnect());
    QTRY_COMPARE(shownTexts(), empty);
    QVERIFY(!go->isEnabled() && !jogBack->isEnabled() && !jogForward->isEnabled());

    // Connected again for the jogs, from the middle so that steps both ways fit.
    QVERIFY(m_fx->connectTcp());
    QTRY_VERIFY_WITH_TIMEOUT(go->isEnabled(), WaitMs);
    mode->setCurrentIndex(mode->findData(0));
    page->findChild<QDoubleSpinBox *>("dSBoxPosition")->setValue(300);
    QTest::mouseClick(go, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(actualPosition(), 300, WaitMs);
}

void TestMotionJog::jogMovesOneStep_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("direction");
    QTest::newRow("forward 25") << "btnJogForward" << 25 << 1;
    QTest::newRow("back 100") << "btnJogBack" << 100 << -1;
    QTest::newRow("forward past the maximum") << "btnJogForward" << 1000 << 1;
    QTest::newRow("forward at the maximum") << "btnJogForward" << 5 << 1;
    QTest::newRow("back past the minimum") << "btnJogBack" << 5000 << -1;
}

void TestMotionJog::jogMovesOneStep()
{
    QFETCH(QString, button);
    QFETCH(int, step);
    QFETCH(int, direction);
    MotionTabWidget *page = motion();
    page->findChild<QSpinBox *>("sBoxSpeed")->setValue(60);
    page->findChild<QSpinBox *>("sBoxForce")->setValue(20);
    page->findChild<QDoubleSpinBox *>("dSBoxJogStep")->setValue(step);
    // A jog starts from where the program last saw the gripper: the poll has caught up.
    QTRY_COMPARE(readPosition(), actualPosition());
    const int from = actualPosition();
    const int target = qBound(PosMin, from + direction * step, PosMax);
    const int upSlope = page->findChild<QSpinBox *>("sBoxUpSlope")->value();
    const int downSlope = page->findChild<QSpinBox *>("sBoxDownSlope")->value();
    m_fx->clearRequests();
    auto *status = m_fx->findPage<QStatusBar *>(QStringLiteral("statusBar"));
    QTest::mouseClick(page->findChild<QToolButton *>(button), Qt::LeftButton);

    if (target == from) {
        QTRY_COMPARE(status->currentMessage(),
                     QStringLiteral("The gripper is at the position limit"));
        QVERIFY(m_fx->waitIdle());
        QVERIFY(motionCommands(*m_fx).isEmpty());
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(motionCommands(*m_fx).size(), 1, WaitMs);
    const QJsonObject sent = motionCommands(*m_fx).first();
    // Absolute, to the target, at the fields' speed, force and slopes, started.
    const QList<int> expected =
        QList<int>{0} + longWords(target) + QList<int>{60, 20, upSlope, downSlope, 1};
    QCOMPARE(valuesOf(sent), expected);
    QCOMPARE(sent.value("read_count").toInt(), 8);
    QTRY_COMPARE_WITH_TIMEOUT(actualPosition(), target, WaitMs);
}

// With the drive off a jog sends nothing and says what to do, as Go does.
void TestMotionJog::jogNeedsTheDrive()
{
    auto *panel = reinterpret_cast<QWidget *>(m_fx->window())->findChild<SiderWidget *>();
    auto *enable = panel->findChild<QPushButton *>("btnEnable");
    QVERIFY(panel->isEnabled());
    QTest::mouseClick(enable, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isEnabled(), WaitMs);
    QVERIFY(m_fx->waitIdle());
    m_fx->clearRequests();
    auto *status = m_fx->findPage<QStatusBar *>(QStringLiteral("statusBar"));
    QTest::mouseClick(motion()->findChild<QToolButton *>("btnJogBack"), Qt::LeftButton);
    QTRY_COMPARE(status->currentMessage(), QStringLiteral("Enable the drive first"));
    QVERIFY(m_fx->waitIdle());
    QVERIFY(motionCommands(*m_fx).isEmpty());
    QTest::mouseClick(enable, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(panel->isEnabled(), WaitMs);
}

QTEST_MAIN(TestMotionJog)
#include "tst_motionjog.moc"
