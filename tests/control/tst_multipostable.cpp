// The point table: committed cells become write requests for the registers behind
// them, the button column reports Teach and Go per row, and the table fills from the
// register image.
#include "app/pages/customdoublespindelegate.h"
#include "app/pages/multipostablemodel.h"
#include "app/pages/multipostableview.h"
#include "comm/idatamodel.h"
#include "model/tarvikdatamodel.h"
#include "tests/support/deviceregisters.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <array>

namespace {

QList<int> longWords(int v)
{
    std::array<unsigned short, 2> w{};
    IDataModel::setLongABCD(v, w.data());
    return {w[0], w[1]};
}

} // namespace

class TestMultiPosTable : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void commitWritesRegisters_data();
    void commitWritesRegisters();
    void commentCommitWritesNothing();
    void buttonsReportRow_data();
    void buttonsReportRow();
    void modelRolesAndFlags();
    void fillsFromImage();
    void positionEditorAcceptsWholeLongRange();
    void retranslateDropsHeaderPadding();
    void rightArrowScrollsColumnFromUnderButtons();

private:
    QWidget *openEditor(int row, int column);
    MultiPosTableView *m_view = nullptr;
};

void TestMultiPosTable::init()
{
    m_view = new MultiPosTableView;
    m_view->initTable();
    m_view->resize(1200, 700);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
}

void TestMultiPosTable::cleanup()
{
    delete m_view;
    m_view = nullptr;
}

QWidget *TestMultiPosTable::openEditor(int row, int column)
{
    const QModelIndex index = m_view->model()->index(row, column);
    m_view->scrollTo(index);
    m_view->setCurrentIndex(index);
    m_view->edit(index);
    return m_view->indexWidget(index);
}

void TestMultiPosTable::commitWritesRegisters_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("address");
    QTest::addColumn<QList<int>>("words");

    QTest::newRow("row 2 force 55") << 2 << int(MultiPosTableView::Column_Force) << 55 << 0x225
                                    << QList<int>{55};
    QTest::newRow("row 0 position -1000") << 0 << int(MultiPosTableView::Column_Position)
                                          << -1000 << 0x202 << longWords(-1000);
    QTest::newRow("row 15 mode Torque") << 15 << int(MultiPosTableView::Column_MovementMode) << 3
                                        << 0x2F1 << QList<int>{3};
    QTest::newRow("row 15 speed") << 15 << int(MultiPosTableView::Column_Speed) << 40 << 0x2F4
                                  << QList<int>{40};
    QTest::newRow("row 1 up slope") << 1 << int(MultiPosTableView::Column_UpSlope) << 500
                                    << 0x216 << QList<int>{500};
    QTest::newRow("row 1 down slope") << 1 << int(MultiPosTableView::Column_DownSlope) << 600
                                      << 0x217 << QList<int>{600};
    QTest::newRow("row 3 wait 65535") << 3 << int(MultiPosTableView::Column_Wait) << 65535
                                      << 0x238 << QList<int>{65535};
}

void TestMultiPosTable::commitWritesRegisters()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, value);
    QFETCH(int, address);
    QFETCH(QList<int>, words);

    QSignalSpy spy(m_view, &MultiPosTableView::writeData);
    // Rows edit only once read from the device.
    QVERIFY(!openEditor(row, column));
    m_view->fillFromImage(TarvikDataModel());
    QWidget *editor = openEditor(row, column);
    QVERIFY(editor);
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->setCurrentIndex(combo->findData(value));
    else if (auto *dspin = qobject_cast<QDoubleSpinBox *>(editor))
        dspin->setValue(value);
    else if (auto *spin = qobject_cast<QSpinBox *>(editor))
        spin->setValue(value);
    QTest::keyClick(editor, Qt::Key_Return);

    // The delegate commits from a queued call.
    QTRY_COMPARE(spy.count(), 1);
    const QList<QVariant> args = spy.takeFirst();
    QCOMPARE(args.at(0).toInt(), address);
    QCOMPARE(args.at(1).value<QList<int>>(), words);
    QCOMPARE(args.at(2).toInt(), address);
    QCOMPARE(args.at(3).toInt(), int(words.size()));

    // The cell holds the new value before any read-back.
    const QModelIndex index = m_view->model()->index(row, column);
    if (column == MultiPosTableView::Column_MovementMode) {
        QCOMPARE(index.data(Qt::UserRole).toInt(), value);
        QCOMPARE(index.data().toString(), QStringLiteral("Torque"));
    } else {
        QCOMPARE(index.data().toInt(), value);
    }
}

void TestMultiPosTable::commentCommitWritesNothing()
{
    QSignalSpy spy(m_view, &MultiPosTableView::writeData);
    QWidget *editor = openEditor(4, MultiPosTableView::Column_Comment);
    auto *edit = qobject_cast<QLineEdit *>(editor);
    QVERIFY(edit);
    QVERIFY(edit->isClearButtonEnabled());
    edit->setText(QStringLiteral("pick up"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_COMPARE(m_view->model()->index(4, MultiPosTableView::Column_Comment).data().toString(),
             QStringLiteral("pick up"));
    QCOMPARE(spy.count(), 0);
}

void TestMultiPosTable::buttonsReportRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");

    QTest::newRow("row 7 Go") << 7 << "Go";
    QTest::newRow("row 7 Teach") << 7 << "Teach";
    QTest::newRow("row 0 Teach") << 0 << "Teach";
    QTest::newRow("row 15 Go") << 15 << "Go";
}

void TestMultiPosTable::buttonsReportRow()
{
    QFETCH(int, row);
    QFETCH(QString, text);

    QSignalSpy teach(m_view, &MultiPosTableView::tabFuncTeach);
    QSignalSpy run(m_view, &MultiPosTableView::tabFuncRun);
    QWidget *cell = m_view->frozenView()->indexWidget(
        m_view->model()->index(row, MultiPosTableView::Column_Function));
    QVERIFY(cell);
    QPushButton *button = nullptr;
    for (QPushButton *b : cell->findChildren<QPushButton *>()) {
        if (b->text() == text)
            button = b;
    }
    QVERIFY(button);
    // Go runs what the row holds, so only once the row was read.
    QCOMPARE(button->isEnabled(), text != QLatin1String("Go"));
    m_view->fillFromImage(TarvikDataModel());
    QVERIFY(button->isEnabled());
    m_view->frozenView()->scrollTo(
        m_view->model()->index(row, MultiPosTableView::Column_Function));
    button->click();
    QSignalSpy &hit = text == QLatin1String("Go") ? run : teach;
    QSignalSpy &other = text == QLatin1String("Go") ? teach : run;
    QCOMPARE(hit.count(), 1);
    QCOMPARE(hit.first().at(0).toInt(), row);
    QCOMPARE(other.count(), 0);
}

void TestMultiPosTable::modelRolesAndFlags()
{
    QAbstractItemModel *model = m_view->model();
    QCOMPARE(model->rowCount(), 16);
    QCOMPARE(model->columnCount(), 9);
    // Nothing read yet: register cells empty and locked, comments free.
    QCOMPARE(model->index(0, 1).data().toString(), QString());
    QCOMPARE(model->index(0, 0).data().toString(), QString());
    QCOMPARE(model->index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QVERIFY(model->index(0, 7).data(Qt::TextAlignmentRole).toInt() != int(Qt::AlignCenter));
    QVERIFY(!(model->flags(model->index(3, 2)) & Qt::ItemIsEditable));
    QVERIFY(model->flags(model->index(3, 7)) & Qt::ItemIsEditable);
    m_view->fillFromImage(TarvikDataModel());
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("0"));
    QVERIFY(model->flags(model->index(3, 2)) & Qt::ItemIsEditable);
    // Forgotten again (the connection ended): empty and locked, the comment kept.
    model->setData(model->index(3, 7), QStringLiteral("note"));
    m_view->forget();
    QCOMPARE(model->index(3, 2).data().toString(), QString());
    QVERIFY(!model->index(3, 0).data(Qt::UserRole).isValid());
    QVERIFY(!(model->flags(model->index(3, 2)) & Qt::ItemIsEditable));
    QCOMPARE(model->index(3, 7).data().toString(), QStringLiteral("note"));
    QVERIFY(!(model->flags(model->index(3, 8)) & Qt::ItemIsEditable));
    QVERIFY(!(model->flags(model->index(3, 8)) & Qt::ItemIsSelectable));
    QVERIFY(model->flags(model->index(3, 8)) & Qt::ItemIsEnabled);
    for (int c = 0; c < 8; ++c)
        QVERIFY(m_view->frozenView()->isColumnHidden(c));
    QVERIFY(!m_view->frozenView()->isColumnHidden(8));
}

void TestMultiPosTable::fillsFromImage()
{
    TarvikDataModel image;
    // Row 4: Relative, -1000, speed 40, force 30, slopes 500/600, wait 65535.
    const int b = Dev::PointBlockFirst + 16 * 4;
    const QList<int> pos = longWords(-1000);
    const std::array<unsigned short, 8> words{1, quint16(pos[0]), quint16(pos[1]), 40, 30,
                                              500, 600, 65535};
    image.setRegisters(b + 1, 8, words.data());
    const unsigned short badMode = 0xFFFF;
    image.setRegisters(Dev::PointBlockFirst + 16 * 9 + 1, 1, &badMode);
    m_view->model()->setData(m_view->model()->index(4, 7), QStringLiteral("note"));

    m_view->fillFromImage(image);
    QAbstractItemModel *m = m_view->model();
    QCOMPARE(m->index(4, 0).data().toString(), QStringLiteral("Relative"));
    QCOMPARE(m->index(4, 0).data(Qt::UserRole).toInt(), 1);
    QCOMPARE(m->index(4, 1).data().toInt(), -1000);
    QCOMPARE(m->index(4, 2).data().toInt(), 40);
    QCOMPARE(m->index(4, 3).data().toInt(), 30);
    QCOMPARE(m->index(4, 4).data().toInt(), 500);
    QCOMPARE(m->index(4, 5).data().toInt(), 600);
    QCOMPARE(m->index(4, 6).data().toInt(), 65535);
    QCOMPARE(m->index(4, 7).data().toString(), QStringLiteral("note"));
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("Absolute"));
    // A code without a name shows nothing but keeps the code.
    QCOMPARE(m->index(9, 0).data().toString(), QString());
    QCOMPARE(m->index(9, 0).data(Qt::UserRole).toInt(), -1);
}

void TestMultiPosTable::positionEditorAcceptsWholeLongRange()
{
    m_view->fillFromImage(TarvikDataModel());
    auto *editor = qobject_cast<QDoubleSpinBox *>(openEditor(0, 1));
    QVERIFY(editor);
    QCOMPARE(editor->minimum(), -2147483648.0);
    QCOMPARE(editor->maximum(), 2147483647.0);
    QCOMPARE(editor->decimals(), 0);
    auto *delegate = qobject_cast<CustomDoubleSpinDelegate *>(m_view->itemDelegateForColumn(1));
    QVERIFY(delegate);
    QCOMPARE(delegate->displayText(QVariant(-1000.0), QLocale()), QStringLiteral("-1000"));
}

void TestMultiPosTable::retranslateDropsHeaderPadding()
{
    QAbstractItemModel *m = m_view->model();
    const QString padding(12, QLatin1Char(' '));
    QCOMPARE(m->headerData(8, Qt::Horizontal).toString(),
             padding + QStringLiteral("Function") + padding);
    QCOMPARE(m->headerData(4, Qt::Horizontal).toString(), QString::fromUtf8("UpSlope(‰)"));
    m->setData(m->index(2, 0), 4, Qt::UserRole);
    m->setData(m->index(2, 0), QStringLiteral("stale"), Qt::DisplayRole);
    m_view->retranslate();
    QCOMPARE(m->headerData(8, Qt::Horizontal).toString(), QStringLiteral("Function"));
    QCOMPARE(m->index(2, 0).data().toString(), QStringLiteral("Force Control"));
    // A row whose mode was never read stays empty.
    QCOMPARE(m->index(3, 0).data().toString(), QString());
    QWidget *cell = m_view->frozenView()->indexWidget(m->index(0, 8));
    QStringList texts;
    for (QPushButton *b : cell->findChildren<QPushButton *>())
        texts << b->text();
    texts.sort();
    QCOMPARE(texts, (QStringList{QStringLiteral("Go"), QStringLiteral("Teach")}));
}

void TestMultiPosTable::rightArrowScrollsColumnFromUnderButtons()
{
    // Narrow enough that the comment column starts under the button column.
    m_view->resize(900, 500);
    QTest::qWait(0);
    QCoreApplication::processEvents();
    m_view->horizontalScrollBar()->setValue(0);
    const QModelIndex wait = m_view->model()->index(0, 6);
    m_view->setCurrentIndex(wait);
    m_view->setFocus();
    const int frozenLeft = m_view->frozenView()->geometry().left();
    QTest::keyClick(m_view, Qt::Key_Right);
    QCOMPARE(m_view->currentIndex().column(), 7);
    const QRect comment = m_view->visualRect(m_view->currentIndex());
    QVERIFY2(comment.right() <= frozenLeft,
             qPrintable(QStringLiteral("%1 > %2").arg(comment.right()).arg(frozenLeft)));
}

QTEST_MAIN(TestMultiPosTable)
#include "tst_multipostable.moc"
