#include "app/config/configmanagerdialog.h"
#include "app/config/importprogressdialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

namespace {

const QList<int> AllFileRegions = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11};

const QStringList CheckBoxes = {"cBoxBaseControl", "cBoxMultiPos",  "cBoxDIO",
                                "cBoxMotorBase",   "cBoxAlarm",     "cBoxPID",
                                "cBoxCurvePlan",   "cBoxZeroFunc",  "cBoxCommuni",
                                "cBoxSystem"};

template<typename T>
T *child(QWidget *parent, const QString &name)
{
    T *w = parent->findChild<T *>(name);
    if (!w)
        qWarning() << "no child" << name;
    return w;
}

} // namespace

class TestConfigDialogs : public QObject
{
    Q_OBJECT

private slots:
    void freshSelection();
    void toggleKeepsOrder();
    void uncheckAll();
    void buttons_data();
    void buttons();
    void availableRegions_data();
    void availableRegions();
    void progressSlots();
    void progressEnds_data();
    void progressEnds();
};

void TestConfigDialogs::freshSelection()
{
    ConfigManagerDialog dialog;
    QCOMPARE(dialog.selectedRegions(), AllFileRegions);
    QCOMPARE(dialog.windowTitle(), QString("Form"));
    const QList<QCheckBox *> boxes = dialog.findChildren<QCheckBox *>();
    QCOMPARE(boxes.size(), 10);
    for (int i = 0; i < CheckBoxes.size(); ++i) {
        QCheckBox *box = child<QCheckBox>(&dialog, CheckBoxes[i]);
        QVERIFY(box);
        QVERIFY(box->isChecked());
        QVERIFY(box->text().isEmpty());
        QCOMPARE(box->property("addr").toInt(), AllFileRegions[i]);
    }
    QCOMPARE(child<QLabel>(&dialog, "labelCommuni")->property("addr").toInt(), 10);
    QCOMPARE(child<QLabel>(&dialog, "labelCommuni")->text(), QString("Communi."));
    QVERIFY(!child<QLabel>(&dialog, "label0A")->property("addr").isValid());
    QCOMPARE(child<QLabel>(&dialog, "label0A")->text(), QString("0x0A"));
}

void TestConfigDialogs::toggleKeepsOrder()
{
    ConfigManagerDialog dialog;
    dialog.show();
    QCheckBox *pid = child<QCheckBox>(&dialog, "cBoxPID");
    // The box has no text; click on its indicator.
    const QPoint indicator(6, pid->height() / 2);
    QTest::mouseClick(pid, Qt::LeftButton, {}, indicator);
    QList<int> without = AllFileRegions;
    without.removeOne(7);
    QCOMPARE(dialog.selectedRegions(), without);
    QTest::mouseClick(pid, Qt::LeftButton, {}, indicator);
    QCOMPARE(dialog.selectedRegions(), AllFileRegions);
}

void TestConfigDialogs::uncheckAll()
{
    ConfigManagerDialog dialog;
    for (const QString &name : CheckBoxes)
        child<QCheckBox>(&dialog, name)->setChecked(false);
    QVERIFY(dialog.selectedRegions().isEmpty());
    dialog.open();
    QTest::mouseClick(child<QPushButton>(&dialog, "btnOk"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QMessageBox::Yes));
}

void TestConfigDialogs::buttons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("code");
    QTest::newRow("ok") << "btnOk" << int(QMessageBox::Yes);
    QTest::newRow("cancel") << "btnCancel" << int(QMessageBox::Cancel);
}

void TestConfigDialogs::buttons()
{
    QFETCH(QString, button);
    QFETCH(int, code);
    ConfigManagerDialog dialog;
    QPushButton *b = child<QPushButton>(&dialog, button);
    QVERIFY(b);
    int result = -1;
    QTimer::singleShot(0, b, [b] { QTest::mouseClick(b, Qt::LeftButton); });
    result = dialog.exec();
    QCOMPARE(result, code);
}

void TestConfigDialogs::availableRegions_data()
{
    QTest::addColumn<QList<int>>("available");
    QTest::addColumn<QList<int>>("selected");
    QTest::newRow("motor base and pid") << QList<int>{5, 7} << QList<int>{5, 7};
    QTest::newRow("no rows for 4 and 12") << QList<int>{4, 12} << QList<int>{};
    QTest::newRow("everything") << AllFileRegions << AllFileRegions;
    QTest::newRow("system and communi") << QList<int>{0x0A, 0x0B} << QList<int>{10, 11};
}

void TestConfigDialogs::availableRegions()
{
    QFETCH(QList<int>, available);
    ConfigManagerDialog dialog;
    dialog.show();
    dialog.setAvailableRegions(available);
    QFETCH(QList<int>, selected);
    // This Qt's list comparison hands memcmp a null pointer when one of two empty lists
    // never allocated (undefined behaviour the sanitizer stops on), so empty lists are
    // told apart by their size alone.
    const QList<int> got = dialog.selectedRegions();
    QCOMPARE(got.size(), selected.size());
    if (!got.isEmpty())
        QCOMPARE(got, selected);

    for (int i = 0; i < CheckBoxes.size(); ++i) {
        const int region = AllFileRegions[i];
        const bool offered = available.contains(region);
        QCheckBox *box = child<QCheckBox>(&dialog, CheckBoxes[i]);
        QCOMPARE(box->isChecked(), offered);
        // A region the file does not hold cannot be chosen again.
        box->setChecked(true);
        QCOMPARE(box->isChecked(), offered);
        QCOMPARE(dialog.selectedRegions().contains(region), offered);

        const QString hex = QString("%1").arg(region, 2, 16, QLatin1Char('0')).toUpper();
        QLabel *number = child<QLabel>(&dialog, "label" + hex);
        QVERIFY(number);
        QCOMPARE(number->font().strikeOut(), !offered);
        QCOMPARE(number->isEnabled(), offered);
        QLabel *name = child<QLabel>(&dialog, "label" + CheckBoxes[i].mid(4));
        QVERIFY(name);
        QCOMPARE(name->font().strikeOut(), !offered);
        QCOMPARE(name->isEnabled(), offered);
    }
}

void TestConfigDialogs::progressSlots()
{
    ImportProgressDialog dialog;
    auto *region = child<QProgressBar>(&dialog, "progressBarRegion");
    auto *reg = child<QProgressBar>(&dialog, "progressBarRegister");
    auto *regionText = child<QLabel>(&dialog, "labelRegion");
    auto *regText = child<QLabel>(&dialog, "labelRegister");
    QVERIFY(region && reg && regionText && regText);
    QCOMPARE(dialog.windowTitle(), QString("Config Import"));
    QCOMPARE(region->value(), 24);
    QCOMPARE(reg->value(), 24);
    QCOMPARE(regionText->text(), QString("0x00"));
    QCOMPARE(regText->text(), QString("0x0000"));

    dialog.updateRegionTotal(3);
    dialog.updateRegionProgress(2);
    dialog.updateRegisterTotal(24);
    dialog.updateRegisterProgress(7);
    dialog.updateRegionText("0x05");
    dialog.updateRegisterText("0x0521");
    QCOMPARE(region->maximum(), 3);
    QCOMPARE(region->value(), 2);
    QCOMPARE(reg->maximum(), 24);
    QCOMPARE(reg->value(), 7);
    QCOMPARE(regionText->text(), QString("0x05"));
    QCOMPARE(regText->text(), QString("0x0521"));
}

void TestConfigDialogs::progressEnds_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel button") << "cancel";
    QTest::newRow("close box") << "close";
    QTest::newRow("escape") << "escape";
}

void TestConfigDialogs::progressEnds()
{
    QFETCH(QString, how);
    ImportProgressDialog dialog;
    QTimer::singleShot(0, &dialog, [&] {
        if (how == "cancel")
            QTest::mouseClick(child<QPushButton>(&dialog, "btnCancel"), Qt::LeftButton);
        else if (how == "close")
            dialog.close();
        else
            QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    QCOMPARE(dialog.exec(), int(QMessageBox::Cancel));
    QVERIFY(!dialog.isVisible());
}

QTEST_MAIN(TestConfigDialogs)
#include "tst_configdialogs.moc"
