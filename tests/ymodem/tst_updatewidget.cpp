// The firmware update panel on the offscreen platform: widgets found by object name
// and clicked, message boxes read and closed as they appear, and a transfer to the
// program's own receiver on the other end of a pty pair.
#include "app/update/updatewidget.h"
#include "tests/support/messageboxcloser.h"
#include "tests/support/ptypair.h"
#include "transfer/ymodemfilereceive.h"
#include "velura/customled.h"
#include "velura/framelessmessagebox.h"
#include "velura/framelessprogressdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <sys/stat.h>

namespace {

// A linear congruential generator with a fixed seed, so each run gets the same bytes. The sum
// wraps at 32 bits, and bits 16 to 23 are used because the low bits of such a generator repeat
// after short periods.
QByteArray pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 seed = 99;
    for (char &b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// True only when the whole array was accepted. The file is closed as the helper returns, so other
// programs can read it from then on.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QFile::WriteOnly) && file.write(data) == data.size();
}

// The marker keeps a file that cannot be opened apart from an empty one, and shows up in the
// failed comparison.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QFile::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestUpdateWidget : public QObject
{
    Q_OBJECT

private slots:
    void initialLook();
    void md5ShownAndExported();
    void openNeedsAPort();
    void updateToOwnReceiver();
    void updateFailsWhenPortIsGone();
    void deviceNeverAnswers();

private:
    // Finds a widget by type and object name. A miss ends the whole program through qFatal, so
    // callers use the pointer unchecked; a name changed in the panel has to be changed here too.
    template<typename T>
    static T *child(UpdateWidget &w, const char *name)
    {
        T *c = w.findChild<T *>(QString::fromLatin1(name));
        if (!c)
            qFatal("no widget %s", name);
        return c;
    }
};

void TestUpdateWidget::initialLook()
{
    UpdateWidget w;
    w.show();
    QCOMPARE(child<QComboBox>(w, "cBoxBaud")->currentText(), QStringLiteral("115200"));
    QCOMPARE(child<QComboBox>(w, "cBoxBaud")->count(), 7);
    QCOMPARE(child<QComboBox>(w, "cBoxRtuName")->width(), 125);
    QCOMPARE(child<CustomLED>(w, "LEDConnect")->size(), QSize(16, 16));
    QVERIFY(!child<QPushButton>(w, "btnUpdate")->isEnabled());
    QCOMPARE(child<QPushButton>(w, "btnOpen")->text(), QStringLiteral("Open"));
    QVERIFY(child<QLineEdit>(w, "lEditMD5")->isReadOnly());
    QVERIFY(child<QTextEdit>(w, "textEditFilePath")->acceptDrops());

    // The port list is kept while it matches, rebuilt in name order otherwise.
    auto *ports = child<QComboBox>(w, "cBoxRtuName");
    // Given as B, A and expected as A, B; the data of row 1 shows that the second string moves
    // along with its name.
    w.updatePortList({{QStringLiteral("ttyB"), QStringLiteral("b")},
                      {QStringLiteral("ttyA"), QStringLiteral("a")}});
    QCOMPARE(ports->count(), 2);
    QCOMPARE(ports->itemText(0), QStringLiteral("ttyA"));
    QCOMPARE(ports->itemData(1).toString(), QStringLiteral("b"));
    // Row 1 is chosen so that a rebuild falling back to row 0 would show when the same ports come
    // in another order.
    ports->setCurrentIndex(1);
    w.updatePortList({{QStringLiteral("ttyA"), QStringLiteral("a")},
                      {QStringLiteral("ttyB"), QStringLiteral("b")}});
    QCOMPARE(ports->currentIndex(), 1);
    w.updatePortList({{QStringLiteral("ttyC"), QStringLiteral("c")}});
    QCOMPARE(ports->count(), 1);
    QCOMPARE(ports->currentText(), QStringLiteral("ttyC"));
}

void TestUpdateWidget::md5ShownAndExported()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString firmware = dir.filePath(QStringLiteral("motor.bin"));
    QVERIFY(writeFile(firmware, pattern(5000)));

    // An independent digest to compare with.
    QProcess md5sum;
    // Runs the system's md5sum, so the test needs that program on the path; without it
    // waitForFinished returns false and the test stops here.
    md5sum.start(QStringLiteral("md5sum"), {firmware});
    QVERIFY(md5sum.waitForFinished(10000));
    // md5sum prints 32 hex digits and then the file name. The size check below catches empty
    // output, as after an error.
    const QString expected = QString::fromLatin1(md5sum.readAllStandardOutput().left(32));
    QCOMPARE(expected.size(), 32);

    UpdateWidget w;
    w.show();
    QSignalSpy messages(&w, &UpdateWidget::showMessage);
    QSignalSpy md5Changed(&w, &UpdateWidget::MD5TextChanged);
    auto *path = child<QTextEdit>(w, "textEditFilePath");
    auto *md5 = child<QLineEdit>(w, "lEditMD5");
    auto *update = child<QPushButton>(w, "btnUpdate");

    // The digest is compared with no event loop run in between, so loading and hashing have to
    // happen inside setPlainText.
    path->setPlainText(firmware);
    QCOMPARE(md5->text(), expected);
    QVERIFY(md5Changed.size() >= 1);
    QCOMPARE(messages.last().at(0).toString(), QStringLiteral("File loaded successfully!"));
    QVERIFY(!update->isEnabled()); // the port is closed

    const QString exported = dir.filePath(QStringLiteral("motor.md5"));
    QVERIFY(w.exportMD5(exported));
    QCOMPARE(readFile(exported), expected.toUtf8());
    QVERIFY(!w.exportMD5(dir.filePath(QStringLiteral("no/such/folder/x.md5"))));
    // A pipe (or a serial port picked by mistake) is refused and stays what it was.
    const QString fifo = dir.filePath(QStringLiteral("pipe.md5"));
    // Nothing reads this pipe, and a plain write-only open of it would block until something did.
    // The refusal therefore has to come before such an open, or the test hangs.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString error;
    QVERIFY(!w.exportMD5(fifo, &error));
    QVERIFY2(error.contains(QStringLiteral("not a regular file")), qPrintable(error));
    QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    // Saved whole through a temporary file: no temporary is left beside the result.
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("motor.md5*")}, QDir::Files),
             QStringList{QStringLiteral("motor.md5")});

    // A path that fails must also clear the digest of the file before, or the panel would show a
    // digest that belongs to another file.
    path->setPlainText(dir.filePath(QStringLiteral("missing.bin")));
    QVERIFY(md5->text().isEmpty());
    QCOMPARE(messages.last().at(0).toString(), QStringLiteral("Can not open the file!"));

    path->setPlainText(firmware);
    QCOMPARE(md5->text(), expected);
    path->clear();
    QVERIFY(md5->text().isEmpty());
    QVERIFY(!update->isEnabled());
}

void TestUpdateWidget::openNeedsAPort()
{
    UpdateWidget w;
    w.show();
    // Made before the click, so it is in place when the box opens. Its texts add up over the test,
    // which is why the second box is awaited as a size of 2.
    MessageBoxCloser closer;
    auto *open = child<QPushButton>(w, "btnOpen");
    QTest::mouseClick(open, Qt::LeftButton);
    QTRY_COMPARE(closer.texts, QStringList{QStringLiteral("The device port cannot be empty")});

    QTemporaryDir dir;
    // A name inside a fresh temporary folder does not exist as a port, so the open is bound to
    // fail.
    w.updatePortList({{dir.filePath(QStringLiteral("no-such-tty")), QString()}});
    QTest::mouseClick(open, Qt::LeftButton);
    QTRY_COMPARE(closer.texts.size(), 2);
    QCOMPARE(closer.texts.last(), QStringLiteral("Serial port opening failed"));
    QCOMPARE(open->text(), QStringLiteral("Open"));
    QCOMPARE(child<CustomLED>(w, "LEDConnect")->ledStatus(), 0);
}

void TestUpdateWidget::updateToOwnReceiver()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("device")));
    const QString firmware = dir.filePath(QStringLiteral("motor.bin"));
    // 41037 bytes: forty blocks of 1024 and a rest of 77 that is sent in a block of 128. The
    // received file matches only if the 51 padding bytes are cut off again.
    const QByteArray data = pattern(40 * 1024 + 77);
    QVERIFY(writeFile(firmware, data));

    PtyPair pty;
    QVERIFY(pty.start());
    YmodemFileReceive device;
    QSignalSpy deviceStatus(&device, &YmodemFileReceive::receiveStatus);
    device.setDirectory(dir.filePath(QStringLiteral("device")));
    device.setSerialPortName(pty.endB());

    UpdateWidget w;
    w.show();
    MessageBoxCloser closer;
    w.updatePortList({{pty.endA(), QStringLiteral("pty")}});
    auto *open = child<QPushButton>(w, "btnOpen");
    auto *update = child<QPushButton>(w, "btnUpdate");
    QTest::mouseClick(open, Qt::LeftButton);
    QCOMPARE(open->text(), QStringLiteral("Close"));
    QCOMPARE(child<CustomLED>(w, "LEDConnect")->ledStatus(), 1);
    QVERIFY(!child<QComboBox>(w, "cBoxRtuName")->isEnabled());
    // Update needs both an open port and a loaded file. Here the port is open and the file
    // missing; md5ShownAndExported checks the reverse.
    QVERIFY(!update->isEnabled());

    child<QTextEdit>(w, "textEditFilePath")->setPlainText(firmware);
    QCOMPARE(child<QLineEdit>(w, "lEditMD5")->text(),
             QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5)
                                     .toHex()));
    QVERIFY(update->isEnabled());

    // The receiver is started first, so it is already running when the sender begins to wait for
    // its C.
    QVERIFY(device.begin());
    QTest::mouseClick(update, Qt::LeftButton); // returns when the progress dialog closes
    QTRY_VERIFY_WITH_TIMEOUT(!closer.texts.isEmpty(), 60000);
    QCOMPARE(closer.texts, QStringList{QStringLiteral("Update succeeded")});
    QCOMPARE(closer.titles, QStringList{QStringLiteral("Info")});
    QVERIFY(closer.sawProgress);
    QVERIFY(!closer.progressOpen());
    QVERIFY(!w.isUpdating());

    // The two ends finish separately, so the sender's box does not yet mean that the receiver is
    // done. The file is read only after the receiver's last status is Finished.
    QTRY_VERIFY_WITH_TIMEOUT(!deviceStatus.isEmpty()
                                 && deviceStatus.last().at(0).value<Ymodem::Status>()
                                        == Ymodem::Finished,
                             10000);
    QCOMPARE(readFile(dir.filePath(QStringLiteral("device/motor.bin"))), data);

    // Back to idle: closed look, Update off until the port is opened again.
    QCOMPARE(open->text(), QStringLiteral("Open"));
    QVERIFY(open->isEnabled());
    QVERIFY(!update->isEnabled());
    QCOMPARE(child<CustomLED>(w, "LEDConnect")->ledStatus(), 0);
    QVERIFY(child<QComboBox>(w, "cBoxRtuName")->isEnabled());
}

void TestUpdateWidget::updateFailsWhenPortIsGone()
{
    QTemporaryDir dir;
    const QString firmware = dir.filePath(QStringLiteral("motor.bin"));
    QVERIFY(writeFile(firmware, pattern(1000)));
    // Held by pointer so that the line can be taken away in the middle of the test.
    auto pty = std::make_unique<PtyPair>();
    QVERIFY(pty->start());

    UpdateWidget w;
    w.show();
    MessageBoxCloser closer;
    w.updatePortList({{pty->endA(), QStringLiteral("pty")}});
    QTest::mouseClick(child<QPushButton>(w, "btnOpen"), Qt::LeftButton);
    child<QTextEdit>(w, "textEditFilePath")->setPlainText(firmware);
    QVERIFY(child<QPushButton>(w, "btnUpdate")->isEnabled());
    pty.reset(); // the line disappears

    // The button was enabled while the line still existed, so the loss has to surface during the
    // update itself and end in the usual closed look.
    QTest::mouseClick(child<QPushButton>(w, "btnUpdate"), Qt::LeftButton);
    QTRY_COMPARE(closer.texts, QStringList{QStringLiteral("Update failed")});
    QVERIFY(!w.isUpdating());
    QCOMPARE(child<QPushButton>(w, "btnOpen")->text(), QStringLiteral("Open"));
}

void TestUpdateWidget::deviceNeverAnswers()
{
    QTemporaryDir dir;
    const QString firmware = dir.filePath(QStringLiteral("motor.bin"));
    QVERIFY(writeFile(firmware, pattern(1000)));
    PtyPair pty;
    QVERIFY(pty.start());

    UpdateWidget w;
    w.show();
    MessageBoxCloser closer;
    w.updatePortList({{pty.endA(), QStringLiteral("pty")}});
    QTest::mouseClick(child<QPushButton>(w, "btnOpen"), Qt::LeftButton);
    child<QTextEdit>(w, "textEditFilePath")->setPlainText(firmware);
    // The sender waits about 30 s for a C; then the progress dialog must go away and
    // the warning appear.
    QTest::mouseClick(child<QPushButton>(w, "btnUpdate"), Qt::LeftButton);
    // 90 s is three times the expected wait, which leaves room for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(!closer.texts.isEmpty(), 90000);
    QCOMPARE(closer.texts, QStringList{QStringLiteral("Update failed")});
    QCOMPARE(closer.titles, QStringList{QStringLiteral("Warning")});
    QVERIFY(closer.sawProgress);
    QVERIFY(!closer.progressOpen());
    QVERIFY(!w.isUpdating());
    // The box has the same text as after a lost port; the status tells that this one was silence.
    QCOMPARE(w.transmitter()->status(), Ymodem::TimedOut);
    QVERIFY(!child<QPushButton>(w, "btnUpdate")->isEnabled());
}

// QTEST_MAIN creates the QApplication that widgets need. The moc output is included because the
// Q_OBJECT class is declared in this cpp.
QTEST_MAIN(TestUpdateWidget)
#include "tst_updatewidget.moc"
