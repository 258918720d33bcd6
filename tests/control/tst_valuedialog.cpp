// The value edit dialog: what each editor kind turns into as register words, and the
// result codes of its buttons.
#include "app/pages/valuedialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

// Each test builds its own dialog, so nothing carries over between them. The common path is to
// prepare the editors, call setCurrentValue to choose the kind and load the text, change the
// editor as a user would, then collect the words with values.
class TestValueDialog : public QObject
{
    Q_OBJECT

private slots:
    void comboBoxWords_data();
    void comboBoxWords();
    void spinWords_data();
    void spinWords();
    void lineEditWords_data();
    void lineEditWords();
    void shownPage_data();
    void shownPage();
    void unknownKindWritesNothing();
    void buttonsGiveResultCodes_data();
    void buttonsGiveResultCodes();
};

// Gives each item its register value as item data; the texts are what setCurrentValue matches
// against.
static void fillModes(QComboBox *box)
{
    box->addItem(QStringLiteral("Sequence"), 0);
    box->addItem(QStringLiteral("Cycle"), 1);
    box->addItem(QStringLiteral("Selection"), 2);
}

void TestValueDialog::comboBoxWords_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("chooseIndex"); // -1: keep what setCurrentValue selected
    QTest::addColumn<int>("selectedIndex");
    QTest::addColumn<QList<int>>("words");

    QTest::newRow("current text selects its item") << "Cycle" << -1 << 1 << QList<int>{1};
    QTest::newRow("user picks another item") << "Cycle" << 2 << 2 << QList<int>{2};
    // With nothing selected the index is -1, yet the word is 0, the same one that Sequence writes.
    QTest::newRow("unknown text selects nothing, writes 0") << "Stroke" << -1 << -1
                                                           << QList<int>{0};
    QTest::newRow("match is case sensitive") << "cycle" << -1 << -1 << QList<int>{0};
    QTest::newRow("empty field") << "" << -1 << -1 << QList<int>{0};
}

void TestValueDialog::comboBoxWords()
{
    QFETCH(QString, current);
    QFETCH(int, chooseIndex);
    QFETCH(int, selectedIndex);
    QFETCH(QList<int>, words);

    ValueDialog dialog;
    fillModes(dialog.comboBox());
    // The items must already be in the box, because the current text is looked up among them.
    dialog.setCurrentValue(ValueDialog::Combobox, current);
    if (chooseIndex >= 0)
        dialog.comboBox()->setCurrentIndex(chooseIndex);
    QCOMPARE(dialog.comboBox()->currentIndex(), selectedIndex);
    // The current value is shown as given, even when it matches no item.
    QCOMPARE(dialog.findChild<QLineEdit *>("dclEditCurrentValue")->text(), current);
    // The 77 is a marker that must survive in front of the new words.
    QList<int> out{77};
    dialog.values(out);
    QCOMPARE(out, QList<int>{77} + words); // appended, never replacing
}

void TestValueDialog::spinWords_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("current");
    QTest::addColumn<double>("typed"); // NaN: keep the current value
    QTest::addColumn<QList<int>>("words");

    // NaN can stand for "not typed" because no row needs it as a value. It compares unequal even
    // to itself, hence the qIsNaN test later.
    const double keep = qQNaN();
    // A negative value is handed on as the int -1, not converted to 65535 here.
    QTest::newRow("spin keeps current") << int(ValueDialog::Spin) << "-1" << keep
                                        << QList<int>{-1};
    QTest::newRow("spin new value") << int(ValueDialog::Spin) << "5" << 300.0
                                    << QList<int>{300};
    QTest::newRow("double 12.9 truncates to 12") << int(ValueDialog::DoubleSpin) << "0" << 12.9
                                                 << QList<int>{12};
    // Truncation goes toward zero: rounding down or to nearest would both give -4.
    QTest::newRow("double -3.7 truncates to -3") << int(ValueDialog::DoubleSpin) << "0" << -3.7
                                                 << QList<int>{-3};
    QTest::newRow("double current from text") << int(ValueDialog::DoubleSpin) << "42.5" << keep
                                              << QList<int>{42};
}

void TestValueDialog::spinWords()
{
    QFETCH(int, kind);
    QFETCH(QString, current);
    QFETCH(double, typed);
    QFETCH(QList<int>, words);

    ValueDialog dialog;
    // The ranges come before setCurrentValue because a spin box clamps what it is given. With Qt's
    // default range of 0 to 99, -1 would become 0 and 300 would become 99.
    dialog.spinBox()->setRange(-1, 32767);
    dialog.doubleSpinBox()->setRange(-1000, 1000);
    // Two decimals keep the fraction in the box. With none, 12.9 would be rounded to 13 before the
    // conversion could truncate it.
    dialog.doubleSpinBox()->setDecimals(2);
    dialog.setCurrentValue(kind, current);
    if (!qIsNaN(typed)) {
        if (kind == ValueDialog::Spin)
            dialog.spinBox()->setValue(int(typed));
        else
            dialog.doubleSpinBox()->setValue(typed);
    }
    QList<int> out;
    dialog.values(out);
    QCOMPARE(out, words);
}

// Text is packed as UTF-8, two bytes per register with the first in the high byte, and zeros fill
// the rest of the eight registers. "ABC" is 41 42 43, giving 0x4142 and 0x4300.
void TestValueDialog::lineEditWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("words");

    QTest::newRow("ABC") << "ABC" << QList<int>{0x4142, 0x4300, 0, 0, 0, 0, 0, 0};
    QTest::newRow("empty") << "" << QList<int>{0, 0, 0, 0, 0, 0, 0, 0};
    // A text of full length leaves no terminating zero, so a reader has to stop at the register
    // count.
    QTest::newRow("exactly 16 bytes")
        << "0123456789ABCDEF"
        << QList<int>{0x3031, 0x3233, 0x3435, 0x3637, 0x3839, 0x4142, 0x4344, 0x4546};
    QTest::newRow("longer text cut at 16 bytes")
        << "0123456789ABCDEFGHIJ"
        << QList<int>{0x3031, 0x3233, 0x3435, 0x3637, 0x3839, 0x4142, 0x4344, 0x4546};
    // "€" is three bytes (E2 82 AC): 15 ASCII bytes leave room for one byte only, so
    // the whole character goes rather than half of it.
    QTest::newRow("multi-byte character not split")
        << QString::fromUtf8("ABCDEFGHIJKLMNO\xE2\x82\xAC")
        << QList<int>{0x4142, 0x4344, 0x4546, 0x4748, 0x494A, 0x4B4C, 0x4D4E, 0x4F00};
    // Thirteen ASCII bytes plus three make exactly 16. The character may straddle two registers:
    // E2 ends one and 82 AC fill the next.
    QTest::newRow("multi-byte character that fits")
        << QString::fromUtf8("ABCDEFGHIJKLM\xE2\x82\xAC")
        << QList<int>{0x4142, 0x4344, 0x4546, 0x4748, 0x494A, 0x4B4C, 0x4DE2, 0x82AC};
    // Six three-byte characters are 18 bytes: five fit (15 bytes).
    QTest::newRow("chinese text") << QString::fromUtf8("\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80"
                                                       "\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80")
                                  << QList<int>{0xE4B8, 0x80E4, 0xB880, 0xE4B8, 0x80E4, 0xB880,
                                                0xE4B8, 0x8000};
}

void TestValueDialog::lineEditWords()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, words);

    ValueDialog dialog;
    dialog.setCurrentValue(ValueDialog::LineEdit, QStringLiteral("old"));
    QCOMPARE(dialog.lineEdit()->text(), QStringLiteral("old"));
    // Replaces the loaded text, so the words must come from the editor's content and not from the
    // value passed to setCurrentValue.
    dialog.lineEdit()->setText(text);
    QList<int> out;
    dialog.values(out);
    QCOMPARE(out.size(), ValueDialog::TextRegisterCount);
    QCOMPARE(out, words);
    // The static conversion must agree with the path through the dialog.
    QCOMPARE(ValueDialog::textToRegisters(text), words);
}

void TestValueDialog::shownPage_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("page");

    QTest::newRow("Combobox") << int(ValueDialog::Combobox) << "pageComboBox";
    QTest::newRow("Spin") << int(ValueDialog::Spin) << "pageSpinBox";
    QTest::newRow("DoubleSpin") << int(ValueDialog::DoubleSpin) << "pageDoubleSpinBox";
    QTest::newRow("LineEdit") << int(ValueDialog::LineEdit) << "pageLineEdit";
}

void TestValueDialog::shownPage()
{
    QFETCH(int, kind);
    QFETCH(QString, page);

    ValueDialog dialog;
    auto *stack = dialog.findChild<QStackedWidget *>("stackedWidget");
    QVERIFY(stack);
    // The combo box page is already in front at the start, so only the other three rows prove a
    // switch.
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("pageComboBox"));
    dialog.setCurrentValue(kind, QStringLiteral("1"));
    QCOMPARE(stack->currentWidget()->objectName(), page);
}

// Without a usable kind values leaves the list empty, and the caller then has no words to write.
void TestValueDialog::unknownKindWritesNothing()
{
    ValueDialog dialog;
    QList<int> out;
    dialog.values(out); // before any kind was set
    QVERIFY(out.isEmpty());
    // The current text is still displayed for a kind that has no editor.
    dialog.setCurrentValue(7, QStringLiteral("shown"));
    QCOMPARE(dialog.findChild<QLineEdit *>("dclEditCurrentValue")->text(),
             QStringLiteral("shown"));
    dialog.values(out);
    QVERIFY(out.isEmpty());
}

void TestValueDialog::buttonsGiveResultCodes_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");

    // The result codes are QMessageBox buttons, not QDialog::Accepted and Rejected, so callers
    // have to compare with Yes and Cancel.
    QTest::newRow("Ok") << "btnOk" << int(QMessageBox::Yes);
    QTest::newRow("Cancel") << "btnCancel" << int(QMessageBox::Cancel);
}

void TestValueDialog::buttonsGiveResultCodes()
{
    QFETCH(QString, button);
    QFETCH(int, result);

    ValueDialog dialog;
    // Shown with show rather than exec, which would block in its own event loop before the click
    // could be sent.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *b = dialog.findChild<QPushButton *>(button);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(dialog.result(), result);
    QVERIFY(!dialog.isVisible());
}

QTEST_MAIN(TestValueDialog)
#include "tst_valuedialog.moc"
