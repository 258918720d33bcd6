// The side panel while a connection is made, in the real window: "Connected" (status
// bar and panel) only once the device has answered, never for a peer that accepts the
// socket and stays silent; Enable only then; Connect keeps the connection state in
// view; and the "CAN" mode, which this version cannot connect, disables Connect.
#include "app/mainwindow.h"
#include "comm/communicationinterface.h"
#include "comm/machinethread.h"
#include "tests/support/appfixture.h"

#include <QComboBox>
#include <QJsonObject>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

const QString kConnected = QStringLiteral("The device is connected.");

QStatusBar *statusBar(const AppFixture &app)
{
    return app.findPage<QStatusBar *>(QStringLiteral("statusBar"));
}

// Chooses Modbus TCP towards 127.0.0.1:port with a short response time.
void chooseTcp(const AppFixture &app, int port)
{
    auto *mode = app.findPage<QComboBox *>(QStringLiteral("cBoxConnectMode"));
    mode->setCurrentIndex(mode->findData(1));
    QWidget *page = app.findPage<QWidget *>(QStringLiteral("pageModbusTCP"));
    page->findChild<QComboBox *>(QStringLiteral("cBoxServerIP"))
        ->setCurrentText(QStringLiteral("127.0.0.1"));
    page->findChild<QSpinBox *>(QStringLiteral("sBoxPort"))->setValue(port);
    page->findChild<QSpinBox *>(QStringLiteral("sBoxTimeout"))->setValue(500);
}

} // namespace

class TestSidePanel : public QObject
{
    Q_OBJECT

private slots:
    void silentPeerIsNeverConnected();
    void connectedOnlyAfterTheFirstAnswer();
    void connectKeepsTheStateInView();
    void canModeCannotConnect();
};

// A listener that accepts the connection and never answers: the link comes up, the
// first read goes unanswered and the connection ends; at no moment is it "connected".
void TestSidePanel::silentPeerIsNeverConnected()
{
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> held;
    connect(&silent, &QTcpServer::newConnection, this, [&] {
        while (QTcpSocket *s = silent.nextPendingConnection())
            held << s; // kept open, never read from nor written to
    });

    AppFixture app;
    QVERIFY(app.start());
    chooseTcp(app, silent.serverPort());
    QStringList messages;
    connect(statusBar(app), &QStatusBar::messageChanged, this,
            [&messages](const QString &m) { messages << m; });
    auto *label = app.findPage<QLabel *>(QStringLiteral("labelConnected"));
    auto *enable = app.findPage<QPushButton *>(QStringLiteral("btnEnable"));
    QTest::mouseClick(app.findPage<QPushButton *>(QStringLiteral("btnConnect")),
                      Qt::LeftButton);

    MachineThread *t = app.thread();
    bool linked = false;
    bool enableOffered = false;
    QStringList labels;
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired() && !(linked && t->isFinished())) {
        QTest::qWait(5);
        linked = linked || t->mapperState() == FSM::OP;
        labels << label->text();
        enableOffered = enableOffered || enable->isEnabled();
    }
    // Checked once the attempt is over, so that a failure leaves no connection behind.
    QVERIFY2(!enableOffered, "Enable is offered while connecting");
    QVERIFY2(linked, "the socket connection did not come up");
    QVERIFY2(t->isFinished(), "the unanswered read did not end the connection");
    QVERIFY(!held.isEmpty());
    QVERIFY(labels.contains(QStringLiteral("Connecting")));
    QVERIFY2(!labels.contains(QStringLiteral("Connected")), qPrintable(labels.join('|')));
    QVERIFY2(!messages.join('|').contains(kConnected), qPrintable(messages.join('|')));
    qDeleteAll(held);
}

// With the simulator: the status bar says so, and Enable is offered, only after the
// first read came back.
void TestSidePanel::connectedOnlyAfterTheFirstAnswer()
{
    AppFixture app;
    QVERIFY(app.start());
    // Reads the simulator has answered.
    auto answered = [&app] {
        int n = 0;
        for (const QJsonObject &r : app.requests())
            n += r.value(QStringLiteral("function")).toInt() == 3;
        return n;
    };
    int readsWhenConnected = -1;
    connect(statusBar(app), &QStatusBar::messageChanged, this, [&](const QString &m) {
        if (m.startsWith(kConnected) && readsWhenConnected < 0)
            readsWhenConnected = answered();
    });
    auto *enable = app.findPage<QPushButton *>(QStringLiteral("btnEnable"));
    bool enabledEarly = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (enable->isEnabled() && answered() == 0)
            enabledEarly = true;
    });
    watch.start(1);
    QVERIFY(app.connectTcp());
    watch.stop();
    QTRY_VERIFY(readsWhenConnected >= 0);
    QVERIFY2(readsWhenConnected >= 1, "\"connected\" was shown before any answer");
    QVERIFY2(!enabledEarly, "Enable was offered before the device answered");
    QVERIFY(enable->isEnabled());
    QCOMPARE(app.findPage<QLabel *>(QStringLiteral("labelConnected"))->text(),
             QStringLiteral("Connected"));
    QVERIFY(app.disconnect());
    QTRY_VERIFY(!enable->isEnabled());
}

// In a window too low for the whole panel, Connect (which disables itself while the
// link is made) must not scroll the panel away from the connection state.
void TestSidePanel::connectKeepsTheStateInView()
{
    AppFixture app;
    QVERIFY(app.start());
    app.window()->resize(1280, 480);
    auto *scroll = app.findPage<QScrollArea *>(QStringLiteral("siderScrollArea"));
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    QCOMPARE(scroll->verticalScrollBar()->value(), 0);
    auto *connectButton = app.findPage<QPushButton *>(QStringLiteral("btnConnect"));
    connectButton->setFocus(Qt::MouseFocusReason);
    QCOMPARE(app.window()->focusWidget(), connectButton);

    QVERIFY(app.connectTcp());
    QCOMPARE(scroll->verticalScrollBar()->value(), 0);
    auto *label = app.findPage<QLabel *>(QStringLiteral("labelConnected"));
    const QRect shown(label->mapTo(scroll->viewport(), QPoint(0, 0)), label->size());
    QVERIFY(scroll->viewport()->rect().contains(shown));
}

void TestSidePanel::canModeCannotConnect()
{
    AppFixture app;
    QVERIFY(app.start());
    auto *mode = app.findPage<QComboBox *>(QStringLiteral("cBoxConnectMode"));
    auto *stack = app.findPage<QStackedWidget *>(QStringLiteral("sWidgetConnectSettings"));
    auto *connectButton = app.findPage<QPushButton *>(QStringLiteral("btnConnect"));
    QVERIFY(connectButton->isEnabled());

    mode->setCurrentIndex(mode->findText(QStringLiteral("CAN")));
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("pageCAN"));
    auto *notice =
        stack->currentWidget()->findChild<QLabel *>(QStringLiteral("labelCanUnavailable"));
    QVERIFY(notice && notice->text().contains(QStringLiteral("not available")));
    QVERIFY(!connectButton->isEnabled());
    // Even a click that got through starts nothing (the start would be synchronous).
    emit connectButton->clicked();
    QVERIFY(!app.thread()->isRunning());

    mode->setCurrentIndex(mode->findData(1));
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("pageModbusTCP"));
    QVERIFY(connectButton->isEnabled());
}

QTEST_MAIN(TestSidePanel)
#include "tst_sidepanel.moc"
