#pragma once

#include "comm/linestatistics.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class QFormLayout;
class QLabel;
class QPushButton;

// The "Line" panel beside the traffic table: how the connection's requests fared (no
// answer, garbled, bad CRC, exceptions by code, late replies, echoes removed), the
// round-trip times of the answers and the response timeout they suggest. The counts are
// kept by the connection whether or not the panel is shown; the panel reads them twice a
// second while it is visible, never per request.
class LinePanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int RefreshMs = 500;

    explicit LinePanel(QWidget *parent = nullptr);

    // Where the counts are read; asked at every refresh, so a connection that gets a new
    // interface is followed. Null while there is none.
    void setSource(std::function<LineStatistics *()> source);

public slots:
    void refresh();
    void reset();
    void retranslateUi();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    enum Row {
        Row_Requests,
        Row_Answered,
        Row_NoAnswer,
        Row_Garbled,
        Row_BadCrc,
        Row_Exceptions,
        Row_WrongDevice,
        Row_LateReplies,
        Row_OtherFailures,
        Row_EchoesRemoved,
        Row_StaleBytes,
        Row_Median,
        Row_P95,
        Row_Max,
        Row_SuggestedTimeout,
        RowCount
    };

    QString rowName(Row row) const;
    QString timeText(qint64 us) const;

    std::function<LineStatistics *()> m_source;
    QLabel *m_title;
    QLabel *m_names[RowCount];
    QLabel *m_values[RowCount];
    QPushButton *m_reset;
    QTimer m_timer;
};
