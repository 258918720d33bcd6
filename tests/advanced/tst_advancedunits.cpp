// The advanced and about pages' parts that need no device: product identity texts,
// the packing of a product model, the model list from the database, the page's chart,
// language and boot controls, and the boot animation.
#include "app/bootsplash.h"
#include "app/tabs/abouttagwidget.h"
#include "app/tabs/advancedtagwidget.h"
#include "app/pages/productmodeldialog.h"
#include "model/tarvikdatamodel.h"
#include "shell/productdatabase.h"
#include "shell/settingsstore.h"
#include "tests/support/deviceregisters.h"

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Feeds hand-made register words, database rows and mouse clicks to the real pages, dialog and
// splash window and compares what comes out. The tests share two process-wide objects, the product
// database and the settings store. initTestCase first touches them after changing into a temporary
// directory, and cleanupTestCase closes the database before leaving it. Pages and dialogs live
// only as long as their test, so state carries over between tests only through those two objects.
// Register text is packed high byte first, and bytesOf undoes that packing so that words can be
// compared as byte strings.
QByteArray bytesOf(const QList<int> &words)
{
    QByteArray out;
    for (int w : words) {
        out.append(char((w >> 8) & 0xFF));
        out.append(char(w & 0xFF));
    }
    return out;
}

} // namespace

// QTest calls the private slots in the order they are declared, with initTestCase first and
// cleanupTestCase last. A slot ending in _data fills the rows for the slot of the same name.
class TestAdvancedUnits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void productIdText();
    void registerTextEndsAtZero();
    void modelToRegisters_data();
    void modelToRegisters();
    void modelListFromDatabase();
    void chartReadToggles();
    void bootAnimationFlagStored();
    void languageListAndLockedControls();
    void bootSplashOnlyWhenEnabled();
    void bootSplashAnimatesAndCloses();

private:
    // Deletes the directory and its contents when the test object is destroyed, which is after
    // cleanupTestCase has closed the database.
    QTemporaryDir m_dir;
    QString m_previousDir;
};

void TestAdvancedUnits::initTestCase()
{
    // Settings file and database land in a fresh directory of their own.
    QVERIFY(m_dir.isValid());
    m_previousDir = QDir::currentPath();
    // Has to come before the two instance() calls below: the files are placed by the current
    // directory, so a later change would leave them where the test was started.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QVERIFY(ProductDatabase::instance()->isOpen());
    SettingsStore::instance();
}

void TestAdvancedUnits::cleanupTestCase()
{
    // The database is closed while its directory still exists, and the working directory is
    // restored so that the temporary one is not in use when it is removed.
    ProductDatabase::instance()->close();
    QDir::setCurrent(m_previousDir);
}

void TestAdvancedUnits::productIdText()
{
    TarvikDataModel image;
    // Six words give 24 hex digits. The zero words in the middle must show as 0000 each and not be
    // dropped.
    const unsigned short id[Dev::ProductIdCount] = {0x1234, 0x5678, 0, 0, 0, 0xABCD};
    image.setRegisters(Dev::ProductId, Dev::ProductIdCount, id);
    QCOMPARE(AboutTagWidget::productIdText(image), QStringLiteral("12345678000000000000ABCD"));
    // Small words check the padding and the letter case: 0x00ef has to become 00EF and 1 has to
    // become 0001.
    const unsigned short low[Dev::ProductIdCount] = {0xabcd, 0x00ef, 1, 2, 3, 4};
    image.setRegisters(Dev::ProductId, Dev::ProductIdCount, low);
    QCOMPARE(AboutTagWidget::productIdText(image), QStringLiteral("ABCD00EF0001000200030004"));
}

void TestAdvancedUnits::registerTextEndsAtZero()
{
    TarvikDataModel image;
    // "V1.2" then a zero byte, then leftovers that must not show.
    const unsigned short words[Dev::DriverVersionCount] = {0x5631, 0x2E32, 0x0058, 0x5959};
    // 0x5631 is "V1" and 0x2E32 is ".2". The zero high byte of 0x0058 ends the text, so the X in
    // its low byte and the YY after it are cut off.
    image.setRegisters(Dev::DriverVersion, Dev::DriverVersionCount, words);
    QCOMPARE(AboutTagWidget::registerText(image, Dev::DriverVersion, Dev::DriverVersionCount),
             QStringLiteral("V1.2"));
    // Sixteen characters fill the block without any zero byte.
    const QByteArray full("ABCDEFGHIJKLMNOP");
    // Packs two characters into a word, the first in the high byte: "AB" becomes 0x4142. Sixteen
    // characters make eight words, which is as many as the copy loop below may ask for.
    QList<int> packed;
    for (int i = 0; i < full.size(); i += 2)
        packed << ((uchar(full.at(i)) << 8) | uchar(full.at(i + 1)));
    unsigned short fullWords[Dev::ProductSerialCount];
    for (int i = 0; i < Dev::ProductSerialCount; ++i)
        fullWords[i] = static_cast<unsigned short>(packed.at(i));
    image.setRegisters(Dev::ProductSerial, Dev::ProductSerialCount, fullWords);
    QCOMPARE(AboutTagWidget::registerText(image, Dev::ProductSerial, Dev::ProductSerialCount),
             QString::fromLatin1(full));
}

void TestAdvancedUnits::modelToRegisters_data()
{
    // The second column holds only the text bytes that must arrive. The zero padding up to the
    // block size is added by the test itself.
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("written");

    // The block holds 32 bytes, so the 40 characters are cut after the Q.
    const QString forty = QStringLiteral("TVK-0123456789-ABCDEFGHIJKLMNOPQRSTUVWXY");
    QTest::newRow("40 characters") << forty << forty.left(32).toUtf8();
    QTest::newRow("3 characters") << QStringLiteral("G10") << QByteArray("G10");
    QTest::newRow("exactly 32") << QString(32, QLatin1Char('M')) << QByteArray(32, 'M');
    // An empty name still yields a full block, all zeros, and so replaces every word of an earlier
    // name.
    QTest::newRow("empty") << QString() << QByteArray();
    // Three bytes a character: eleven would need 33 bytes, ten fit whole.
    QTest::newRow("multi-byte cut whole")
        << QString(11, QChar(0x4E2D)) << QString(10, QChar(0x4E2D)).toUtf8();
}

void TestAdvancedUnits::modelToRegisters()
{
    QFETCH(QString, model);
    QFETCH(QByteArray, written);
    const QList<int> words = ProductModelDialog::modelToRegisters(model);
    // The block has its full length whatever the length of the name, so a shorter name leaves no
    // rest of a longer one behind.
    QCOMPARE(words.size(), Dev::ProductModelCount);
    for (int w : words)
        QVERIFY(w >= 0 && w <= 0xFFFF);
    QByteArray expected = written;
    // "G10" leaves 29 of the 32 bytes to be zero. The ten three-byte characters take 30 bytes and
    // leave two.
    expected.append(QByteArray(2 * Dev::ProductModelCount - written.size(), '\0'));
    QCOMPARE(bytesOf(words), expected);
}

void TestAdvancedUnits::modelListFromDatabase()
{
    QList<QVariantMap> rows;
    ProductDatabase *db = ProductDatabase::instance();
    {
        // This dialog lives in its own scope and is gone before the rows are inserted. The list
        // with models is then checked on a newly built one.
        ProductModelDialog dialog;
        QVERIFY(dialog.modelNames().isEmpty());
        // With no known model a typed one is still taken.
        dialog.setCurrentText(QStringLiteral("Typed-1"));
        QList<int> words;
        dialog.modelRegisters(words);
        QCOMPARE(words, ProductModelDialog::modelToRegisters(QStringLiteral("Typed-1")));
    }
    // The ids are out of order and one name is NULL. The dialog has to list by id, 1, 2, 3, and
    // keep the NULL row as an empty entry instead of skipping it.
    QVERIFY(db->query(QStringLiteral("INSERT INTO \"productModel\" (\"id\", \"name\") VALUES "
                                     "(3, 'TVK-30'), (1, 'TVK-10'), (2, NULL)"),
                      rows));
    ProductModelDialog dialog;
    QCOMPARE(dialog.modelNames(),
             (QStringList{QStringLiteral("TVK-10"), QString(), QStringLiteral("TVK-30")}));
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("cBoxProductModel"))->isEditable(),
             true);
    // The database is shared by the whole run, so the table is left empty as it was found.
    QVERIFY(db->query(QStringLiteral("DELETE FROM \"productModel\""), rows));
}

void TestAdvancedUnits::chartReadToggles()
{
    AdvancedTagWidget page;
    QSignalSpy spy(&page, &AdvancedTagWidget::chartRead);
    auto *button = page.findChild<QPushButton *>(QStringLiteral("btnChartRead"));
    auto *cycle = page.findChild<QSpinBox *>(QStringLiteral("sBoxReadCycle"));
    // A new page is already reading, so the first click below stops the chart and the second one
    // starts it again.
    QVERIFY(page.isChartReading());
    QVERIFY(!cycle->isEnabled());

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    QCOMPARE(button->text(), QStringLiteral("Start"));
    QVERIFY(cycle->isEnabled());

    // The cycle can be edited only while the chart is stopped. The new value must travel as the
    // second argument of the next chartRead signal.
    cycle->setValue(120);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(1).at(0).toBool(), true);
    QCOMPARE(spy.at(1).at(1).toInt(), 120);
    QCOMPARE(button->text(), QStringLiteral("Stop"));
    QVERIFY(!cycle->isEnabled());
}

void TestAdvancedUnits::bootAnimationFlagStored()
{
    SettingsStore *store = SettingsStore::instance();
    // Set before the page is built, because the check box has to take its initial state from the
    // store.
    store->setBootAnimationFlag(true);
    AdvancedTagWidget page;
    auto *box = page.findChild<QCheckBox *>(QStringLiteral("checkBoxBootAnimation"));
    QVERIFY(box->isChecked());

    // Syncs pending changes first, then reads the key through a separate QSettings on the same
    // file, so the check does not depend on the store's own getter.
    auto stored = [store] {
        store->settings()->sync();
        return QSettings(store->settings()->fileName(), QSettings::IniFormat)
            .value(QStringLiteral("AppSettings/BootAnimationFlag"));
    };
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!box->isChecked());
    QCOMPARE(stored().toInt(), 0);
    QVERIFY(!store->bootAnimationFlag());
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(stored().toInt(), 1);
    QVERIFY(store->bootAnimationFlag());
}

void TestAdvancedUnits::languageListAndLockedControls()
{
    // The language is chosen before the page exists, so that the combo box has to preselect it.
    // Code 1 is both the item data and the index of "English".
    SettingsStore::instance()->setLanguage(1);
    AdvancedTagWidget page;
    auto *languages = page.findChild<QComboBox *>(QStringLiteral("cBoxLanguage"));
    QCOMPARE(languages->count(), 2);
    QCOMPARE(languages->itemText(0), QString::fromUtf8("中文"));
    QCOMPARE(languages->itemData(0).toInt(), 0);
    QCOMPARE(languages->itemText(1), QStringLiteral("English"));
    QCOMPARE(languages->itemData(1).toInt(), 1);
    QCOMPARE(languages->currentIndex(), 1);
    SettingsStore::instance()->setLanguage(0);

    // The digital twin is never offered; motion waits for a running device.
    QVERIFY(!page.findChild<QPushButton *>(QStringLiteral("btnVisualization"))->isEnabled());
    QVERIFY(!page.findChild<QPushButton *>(QStringLiteral("btnRecipMotionRun"))->isEnabled());
    // Without a device there is nothing to move to.
    QVERIFY(page.moveCommand(true).isEmpty());
}

void TestAdvancedUnits::bootSplashOnlyWhenEnabled()
{
    QCOMPARE(BootSplash::showIfEnabled(false), nullptr);
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<BootSplash *>(w) || !w->isVisible());

    // A QPointer turns null when the splash is destroyed, which is how both splash tests notice
    // that the window has deleted itself.
    QPointer<BootSplash> splash = BootSplash::showIfEnabled(true);
    QVERIFY(splash);
    QVERIFY(splash->isVisible());
    splash->close();
    // Closing only schedules the deletion. No event loop is running here to carry it out, so the
    // deferred delete is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!splash);
}

void TestAdvancedUnits::bootSplashAnimatesAndCloses()
{
    QPointer<BootSplash> splash = BootSplash::showIfEnabled(true);
    QVERIFY(splash);
    const QImage closed = splash->frameAt(0);
    // Half of the 1200 cycle, where the picture has to differ from the one at the start.
    const QImage open = splash->frameAt(600);
    QVERIFY(!closed.isNull());
    QVERIFY(closed != open);
    // A full cycle later the picture is the same again.
    QCOMPARE(splash->frameAt(1200), closed);

    QWidget window;
    window.show();
    splash->finish(&window);
    // Closes by itself once its minimum time is over (bounded by the test's own wait).
    QTRY_VERIFY_WITH_TIMEOUT(!splash, 5000);
}

// Creates a QApplication, which the widgets in these tests need.
QTEST_MAIN(TestAdvancedUnits)
#include "tst_advancedunits.moc"
