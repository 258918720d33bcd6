#include "linepanel.h"

#include "comm/failurecause.h"

#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Object names of the value labels, in row order; tests and style sheets find them so.
const char *const ValueNames[] = {
    "labelLineRequests",    "labelLineAnswered",  "labelLineNoAnswer",
    "labelLineGarbled",     "labelLineBadCrc",    "labelLineExceptions",
    "labelLineWrongDevice", "labelLineLate",      "labelLineOther",
    "labelLineEchoes",      "labelLineStale",     "labelLineMedian",
    "labelLineP95",         "labelLineMax",       "labelLineSuggested",
};

} // namespace

LinePanel::LinePanel(QWidget *parent) : QWidget(parent)
{
    static_assert(sizeof(ValueNames) / sizeof(ValueNames[0]) == RowCount,
                  "one object name per row");
    setObjectName(QStringLiteral("linePanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 0, 0, 0);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("labelLineTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    layout->addWidget(m_title);
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft);
    for (int row = 0; row < RowCount; ++row) {
        m_names[row] = new QLabel(this);
        m_values[row] = new QLabel(this);
        m_values[row]->setObjectName(QLatin1String(ValueNames[row]));
        m_values[row]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(m_names[row], m_values[row]);
    }
    layout->addLayout(form);
    m_reset = new QPushButton(this);
    m_reset->setObjectName(QStringLiteral("buttonLineStatsReset"));
    layout->addWidget(m_reset, 0, Qt::AlignLeft);
    layout->addStretch(1);
    connect(m_reset, &QPushButton::clicked, this, &LinePanel::reset);
    m_timer.setInterval(RefreshMs);
    connect(&m_timer, &QTimer::timeout, this, &LinePanel::refresh);
    retranslateUi();
}

void LinePanel::setSource(std::function<LineStatistics *()> source)
{
    m_source = std::move(source);
    refresh();
}

QString LinePanel::rowName(Row row) const
{
    switch (row) {
    case Row_Requests:
        return tr("Requests");
    case Row_Answered:
        return tr("Answered");
    case Row_NoAnswer:
        return tr("No answer");
    case Row_Garbled:
        return tr("Garbled");
    case Row_BadCrc:
        return tr("Bad CRC");
    case Row_Exceptions:
        return tr("Exceptions");
    case Row_WrongDevice:
        return tr("Other device answered");
    case Row_LateReplies:
        return tr("Late replies discarded");
    case Row_OtherFailures:
        return tr("Other failures");
    case Row_EchoesRemoved:
        return tr("Echoes removed");
    case Row_StaleBytes:
        return tr("Stale bytes discarded");
    case Row_Median:
        return tr("Round trip, median");
    case Row_P95:
        return tr("Round trip, 95th percentile");
    case Row_Max:
        return tr("Round trip, maximum");
    case Row_SuggestedTimeout:
        return tr("Suggested response timeout");
    case RowCount:
        break;
    }
    return QString();
}

QString LinePanel::timeText(qint64 us) const
{
    if (us < 0)
        return tr("no answers yet");
    return tr("%1 ms").arg(QLocale().toString(double(us) / 1000.0, 'f', 1));
}

void LinePanel::retranslateUi()
{
    m_title->setText(tr("Line"));
    for (int row = 0; row < RowCount; ++row)
        m_names[row]->setText(rowName(Row(row)));
    m_reset->setText(tr("Reset"));
    m_reset->setToolTip(tr("Start counting afresh"));
    refresh();
}

void LinePanel::refresh()
{
    LineStatistics *stats = m_source ? m_source() : nullptr;
    const LineStatistics::Snapshot s = stats ? stats->snapshot() : LineStatistics::Snapshot();
    const auto count = [](qint64 n) { return QString::number(n); };
    m_values[Row_Requests]->setText(count(s.requests));
    m_values[Row_Answered]->setText(count(s.answered));
    m_values[Row_NoAnswer]->setText(count(s.noAnswer));
    m_values[Row_Garbled]->setText(count(s.garbled));
    m_values[Row_BadCrc]->setText(count(s.badCrc));
    QStringList codes;
    QStringList names;
    for (auto it = s.exceptions.cbegin(); it != s.exceptions.cend(); ++it) {
        const QString code = QStringLiteral("%1").arg(it.key(), 2, 10, QLatin1Char('0'));
        codes << tr("%1: %2", "exception code: count").arg(code).arg(it.value());
        names << tr("%1 %2: %3", "exception code, name: count")
                     .arg(code, FailureCause::exceptionName(it.key()))
                     .arg(it.value());
    }
    m_values[Row_Exceptions]->setText(
        codes.isEmpty() ? count(0)
                        : tr("%1 (%2)", "total (by code)")
                              .arg(s.exceptionCount())
                              .arg(codes.join(QStringLiteral(", "))));
    m_values[Row_Exceptions]->setToolTip(names.join(QLatin1Char('\n')));
    m_values[Row_WrongDevice]->setText(count(s.wrongDevice));
    m_values[Row_LateReplies]->setText(count(s.lateReplies));
    m_values[Row_OtherFailures]->setText(count(s.otherFailures));
    m_values[Row_EchoesRemoved]->setText(count(s.echoesRemoved));
    m_values[Row_StaleBytes]->setText(count(s.staleBytes));
    m_values[Row_StaleBytes]->setToolTip(
        tr("Bytes in front of replies that belonged to no reply of theirs (the tail of an "
           "earlier reply, noise), passed over without failing a request"));
    m_values[Row_Median]->setText(timeText(s.medianUs));
    m_values[Row_P95]->setText(timeText(s.p95Us));
    m_values[Row_Max]->setText(timeText(s.maxUs));
    const QString window = tr("Of the last %n answer(s)", nullptr, s.samples);
    for (Row row : {Row_Median, Row_P95})
        m_values[row]->setToolTip(s.samples > 0 ? window : QString());
    if (s.suggestedTimeoutMs >= 0) {
        m_values[Row_SuggestedTimeout]->setText(tr("%1 ms").arg(s.suggestedTimeoutMs));
        m_values[Row_SuggestedTimeout]->setToolTip(
            tr("The 99th percentile of the round trips with half again as margin, at least "
               "%1 ms").arg(LineStatistics::SuggestionFloorMs));
    } else {
        m_values[Row_SuggestedTimeout]->setText(
            tr("after %n answer(s)", nullptr, LineStatistics::MinSamplesForSuggestion));
        m_values[Row_SuggestedTimeout]->setToolTip(QString());
    }
}

void LinePanel::reset()
{
    if (LineStatistics *stats = m_source ? m_source() : nullptr)
        stats->reset();
    refresh();
}

void LinePanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
    m_timer.start();
}

void LinePanel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}
