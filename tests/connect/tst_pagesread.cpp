// The multi-position tab, the About page and the Advanced page show nothing as the
// device's before it was read in this connection, and offer no change that would start
// from such a value; after the connection ends they are empty again.
#include "app/global.h"
#include "app/tabs/abouttagwidget.h"
#include "app/pages/multipostablemodel.h"
#include "app/pages/multipostableview.h"
#include "app/pages/multipostabwidget.h"
#include "model/tarvikdatamodel.h"
#include "sim/simconfig.h"
#include "tests/support/appfixture.h"
#include "tests/support/deviceregisters.h"
#include "velura/customdoubleclicklineedit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <array>

namespace {

std::array<quint16, 2> longWords(int v)
{
    // High word first.
    return {quint16(quint32(v) >> 16), quint16(quint32(v) & 0xFFFF)};
}

QVector<quint16> textWords(const QByteArray &text, int count)
{
    QVector<quint16> words(count, 0);
    for (int i = 0; i < text.size() && i < 2 * count; ++i)
        words[i / 2] |= quint16(uchar(text.at(i))) << (i % 2 ? 0 : 8);
    return words;
}

void put(TarvikDataModel &image, int addr, const QVector<quint16> &words)
{
    image.setRegisters(addr, int(words.size()), words.constData());
}

QList<QAbstractButton *> rowButtons(MultiPosTableView *view, int row)
{
    QWidget *cell = view->frozenView()->indexWidget(
        view->model()->index(row, MultiPosTableView::Column_Function));
    return cell ? cell->findChildren<QAbstractButton *>() : QList<QAbstractButton *>();
}

QAbstractButton *rowButton(MultiPosTableView *view, int row, int func)
{
    for (QAbstractButton *b : rowButtons(view, row))
        if (b->property("func_type").toInt() == func)
            return b;
    return nullptr;
}

constexpr int Row = 4; // point 5
constexpr int RowBlock = Dev::PointBlockFirst + 16 * Row;

} // namespace

class TestPagesRead : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void pagesShowOnlyValuesReadInThisConnection();
    void pointRowsShowOnceWhollyRead();
    void identityTextsShowOnceWhollyRead();
};

void TestPagesRead::cleanup()
{
    Global::setAdmin(false);
}

void TestPagesRead::pagesShowOnlyValuesReadInThisConnection()
{
    SimConfig config;
    auto &state = config.state[1];
    state[Dev::MultiPosRunMode] = 1; // Cycle
    state[Dev::MultiPosStartSelect] = 3;
    state[Dev::MultiPosRunCycleNum] = 5;
    const auto pos = longWords(250);
    const std::array<quint16, 8> point{1, pos[0], pos[1], 40, 30, 500, 600, 700};
    for (int i = 0; i < 8; ++i)
        state[RowBlock + 1 + i] = point[size_t(i)];
    const QVector<quint16> model = textWords("TVK-G40", Dev::ProductModelCount);
    for (int i = 0; i < Dev::ProductModelCount; ++i)
        state[Dev::ProductModel + i] = model.at(i);
    for (int i = 0; i < Dev::ProductIdCount; ++i)
        state[Dev::ProductId + i] = i == 0 ? 0x1234 : 0;
    const QVector<quint16> serial = textWords("SN-0042", Dev::ProductSerialCount);
    for (int i = 0; i < Dev::ProductSerialCount; ++i)
        state[Dev::ProductSerial + i] = serial.at(i);

    AppFixture app;
    QVERIFY(app.start(config));
    // Signed in, so that only what was read decides what can be edited.
    Global::setAdmin(true);
    auto *multi = app.findPage<MultiPosTabWidget *>(QStringLiteral("tabMultiPos"));
    auto *about = app.findPage<AboutTagWidget *>(QStringLiteral("tabAbout"));
    QWidget *advanced = app.findPage<QWidget *>(QStringLiteral("tabAdvanced"));
    QVERIFY(multi && about && advanced);
    auto field = [](QWidget *page, const char *name) {
        return page->findChild<CustomDoubleClickLineEdit *>(QLatin1String(name));
    };
    auto *view = multi->findChild<MultiPosTableView *>(QStringLiteral("pointTableView"));
    QAbstractItemModel *table = view->model();
    auto *runCount = about->findChild<QSpinBox *>(QStringLiteral("sBoxRunCount"));
    auto *change = about->findChild<QPushButton *>(QStringLiteral("btnProductModelChange"));
    auto *clear = about->findChild<QPushButton *>(QStringLiteral("btnRunCountClear"));
    auto *recip = advanced->findChild<QPushButton *>(QStringLiteral("btnRecipMotionRun"));
    QVERIFY(view && runCount && change && clear && recip);

    // Nothing shown and nothing that could write from it.
    auto emptyAndLocked = [&]() -> QString {
        for (const char *name : {"dclEditRunMode", "dclEditStartSelect", "dclEditRunCycleNum"}) {
            if (!field(multi, name)->text().isEmpty() || field(multi, name)->isClickable())
                return QLatin1String(name);
        }
        const QModelIndex position = table->index(Row, MultiPosTableView::Column_Position);
        if (!position.data().toString().isEmpty() || (table->flags(position) & Qt::ItemIsEditable))
            return QStringLiteral("point cell");
        if (rowButton(view, Row, MultiPosTableView::Func_Run)->isEnabled()
            || rowButton(view, Row, MultiPosTableView::Func_Teach)->isEnabled())
            return QStringLiteral("point buttons");
        for (const char *name : {"lEditProductModel", "lEditProductID", "dclEditProductSN"}) {
            if (!about->findChild<QLineEdit *>(QLatin1String(name))->text().isEmpty())
                return QLatin1String(name);
        }
        if (field(about, "dclEditProductSN")->isClickable())
            return QStringLiteral("serial editor");
        if (!runCount->text().isEmpty() || change->isEnabled() || clear->isEnabled())
            return QStringLiteral("model and run count");
        if (recip->isEnabled())
            return QStringLiteral("reciprocating run");
        return QString();
    };
    QCOMPARE(emptyAndLocked(), QString());

    QVERIFY(app.connectTcp());
    QTRY_COMPARE(field(multi, "dclEditRunMode")->text(), QStringLiteral("Cycle"));
    QCOMPARE(field(multi, "dclEditStartSelect")->text(), QStringLiteral("3"));
    QCOMPARE(field(multi, "dclEditRunCycleNum")->text(), QStringLiteral("5"));
    QVERIFY(field(multi, "dclEditRunCycleNum")->isClickable());
    QCOMPARE(table->index(Row, MultiPosTableView::Column_Position).data().toInt(), 250);
    QCOMPARE(table->index(Row, MultiPosTableView::Column_Wait).data().toInt(), 700);
    QVERIFY(table->flags(table->index(Row, MultiPosTableView::Column_Speed))
            & Qt::ItemIsEditable);
    QVERIFY(rowButton(view, Row, MultiPosTableView::Func_Run)->isEnabled());
    QVERIFY(rowButton(view, Row, MultiPosTableView::Func_Teach)->isEnabled());
    QCOMPARE(about->findChild<QLineEdit *>(QStringLiteral("lEditProductModel"))->text(),
             QStringLiteral("TVK-G40"));
    QCOMPARE(about->findChild<QLineEdit *>(QStringLiteral("lEditProductID"))->text(),
             QStringLiteral("123400000000000000000000"));
    QCOMPARE(field(about, "dclEditProductSN")->text(), QStringLiteral("SN-0042"));
    QVERIFY(field(about, "dclEditProductSN")->isClickable());
    QCOMPARE(runCount->text(), QStringLiteral("0"));
    QVERIFY(change->isEnabled());
    QVERIFY(clear->isEnabled());
    QTRY_VERIFY(recip->isEnabled());

    // Go runs the row as read: mode, position, speed, force and slopes at 257.
    app.clearRequests();
    QTest::mouseClick(rowButton(view, Row, MultiPosTableView::Func_Run), Qt::LeftButton);
    QVERIFY(app.waitIdle());
    QList<int> sent;
    for (const QJsonObject &r : app.requests())
        if (r.value("function").toInt() == 23 && r.value("address").toInt() == Dev::MotionMode)
            for (const QJsonValue &v : r.value("values").toArray())
                sent << v.toInt();
    QCOMPARE(sent, (QList<int>{1, pos[0], pos[1], 40, 30, 500, 600, 1}));

    QVERIFY(app.disconnect());
    QTRY_COMPARE(emptyAndLocked(), QString());
    // A run recorded as the connection ended reports its count for a product no
    // longer shown.
    about->updateRunCount(7);
    QCOMPARE(runCount->text(), QString());
}

// A read that covers only the first rows of the program leaves the others empty: the
// image holds nothing of them yet.
void TestPagesRead::pointRowsShowOnceWhollyRead()
{
    MultiPosTabWidget tab;
    auto *view = tab.findChild<MultiPosTableView *>(QStringLiteral("pointTableView"));
    const MultiPosTableModel *model = view->tableModel();
    TarvikDataModel image;
    const int row7 = Dev::PointBlockFirst + 16 * 7;
    const int row12 = Dev::PointBlockFirst + 16 * 12;
    put(image, row7 + 1, {1, 0, 66, 10, 20, 30, 40, 50});
    put(image, row12 + 1, {2, 0, 77, 10, 20, 30, 40, 50});
    // 512..629: rows 0 to 6 whole, row 7 (625..632) only in part.
    tab.applyRegisters(image, Dev::PointBlockFirst, 118);
    QVERIFY(model->isRowKnown(6));
    QVERIFY(!model->isRowKnown(7));
    QCOMPARE(model->index(7, MultiPosTableView::Column_Position).data().toString(), QString());
    QCOMPARE(model->index(12, MultiPosTableView::Column_Position).data().toString(), QString());
    QVERIFY(!rowButton(view, 7, MultiPosTableView::Func_Run)->isEnabled());
    QVERIFY(!(model->flags(model->index(7, MultiPosTableView::Column_Speed))
              & Qt::ItemIsEditable));
    // The rest of the region completes row 7 and brings the others.
    tab.applyRegisters(image, Dev::PointBlockFirst + 118, 138);
    QVERIFY(model->isRowKnown(7));
    QCOMPARE(model->index(7, MultiPosTableView::Column_Position).data().toInt(), 66);
    QVERIFY(model->isRowKnown(12));
    QCOMPARE(model->index(12, MultiPosTableView::Column_Position).data().toInt(), 77);
    QCOMPARE(model->index(12, MultiPosTableView::Column_Wait).data().toInt(), 50);
    QVERIFY(rowButton(view, 12, MultiPosTableView::Func_Run)->isEnabled());
    // Teach starts from the motion command and the mapping limits: not yet read.
    QVERIFY(!rowButton(view, 12, MultiPosTableView::Func_Teach)->isEnabled());
    tab.applyRegisters(image, Dev::BaseControlFirst, 16);
    QVERIFY(!rowButton(view, 12, MultiPosTableView::Func_Teach)->isEnabled());
    tab.applyRegisters(image, Dev::MotorBaseFirst, 125);
    QVERIFY(rowButton(view, 12, MultiPosTableView::Func_Teach)->isEnabled());
}

void TestPagesRead::identityTextsShowOnceWhollyRead()
{
    AboutTagWidget page;
    TarvikDataModel image;
    put(image, Dev::ProductModel, textWords("TVK-G40", Dev::ProductModelCount));
    put(image, Dev::ProductSerial, textWords("SN-0042", Dev::ProductSerialCount));
    auto *shownModel = page.findChild<QLineEdit *>(QStringLiteral("lEditProductModel"));
    auto *change = page.findChild<QPushButton *>(QStringLiteral("btnProductModelChange"));
    // The first half of the model's sixteen registers, then the rest.
    page.applyRegisters(image, Dev::ProductModel - 4, 12);
    QCOMPARE(shownModel->text(), QString());
    QVERIFY(!change->isEnabled());
    page.applyRegisters(image, Dev::ProductModel + 8, 8);
    page.applyRegisters(image, Dev::ProductSerial, Dev::ProductSerialCount);
    QCOMPARE(shownModel->text(), QStringLiteral("TVK-G40"));
    QVERIFY(change->isEnabled());
    QCOMPARE(page.findChild<QLineEdit *>(QStringLiteral("dclEditProductSN"))->text(),
             QStringLiteral("SN-0042"));
    // A serial number read but not offered for editing outside administrator mode.
    QVERIFY(!page.findChild<CustomDoubleClickLineEdit *>(QStringLiteral("dclEditProductSN"))
                 ->isClickable());
    Global::setAdmin(true);
    QVERIFY(page.findChild<CustomDoubleClickLineEdit *>(QStringLiteral("dclEditProductSN"))
                ->isClickable());
}

QTEST_MAIN(TestPagesRead)
#include "tst_pagesread.moc"
