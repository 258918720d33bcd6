#pragma once

#include "model/liverecorder.h"

#include <QCoreApplication>
#include <QWidget>

class QLabel;
class QPushButton;

// The recorder's state beside the charts: armed, recording with elapsed time, rows
// and file size, or finished; with a Stop button while it runs.
class RecorderStatus : public QWidget
{
    Q_OBJECT

public:
    explicit RecorderStatus(QWidget *parent = nullptr);

    // "Recording: 12.3 s, 246 rows, 45.1 KB" and the like, for the controller's state.
    static QString stateText();

protected:
    void changeEvent(QEvent *event) override;

private:
    void refreshState();

    QLabel *m_title;
    QLabel *m_text;
    QPushButton *m_stop;
};
