#pragma once

#include "model/devicesession.h"
#include "model/registerset.h"

#include <QList>
#include <QString>
#include <QVariantHash>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QDoubleSpinBox;
class RegisterGroup;

// Base of every page that talks to the device. A page inside the main window adopts
// the window's device session once it exists, hears of its phases and results through
// the virtual slots, and sends its reads and writes through it.

class BaseWidget : public QWidget
{
    Q_OBJECT

public:
    explicit BaseWidget(QWidget *parent = nullptr);

    // Takes part in this session if the widget sits inside the main window. Pages built
    // after the session was made are handed it by whoever builds them.
    void adoptSession(DeviceSession *session);
    DeviceSession *session() const { return m_session; }
    // The engine's name of the session the page takes part in; empty before.
    QString uuid() const { return m_session ? m_session->uuid() : QString(); }

    // Each is repeated for every addressed id and does nothing unless operational.
    void readRegisters(int addr, int num);
    void writeRegister(int addr, int value);
    void writeAndReadRegister(int addr, int value, int readAddr, int readNum);
    void writeAndReadRegisters(int addr, QList<int> values, int readAddr, int readNum);
    // A periodic read that yields to every other request; false when nothing was
    // queued.
    bool pollRegisters(int addr, int num);

    // Shows a message in the main window's status bar from anywhere.
    static bool showMainWindowMessage(const QString &text, int timeout);

signals:
    void showStatusMessage(QString text, int timeout = 0);

public slots:
    virtual void receiveDeviceState(DeviceSession::Phase phase, QVariantHash args);
    virtual void refreshDeviceStateWidget(DeviceSession::Phase phase, QVariantHash args);
    virtual void stateChanged(DeviceSession::LinkState state);
    virtual void readResult(int id, int addr, int num);
    virtual void writeResult(int id, int addr, int num);
    virtual void retranslateUi();
    virtual void adminChanged(bool flag);
    virtual void onSessionRegistered();

protected:
    // The session exists and runs requests.
    bool isOperational() const;
    // Puts a group's inputs under the page's care: they stay empty until their
    // registers were read in this connection, show every read of them, and are
    // emptied again when a connection starts or ends; set (when given) is enabled
    // only while every value it would write is known and allowed() agrees. The group
    // must live as long as the page and stay where it is.
    void bindGroup(RegisterGroup *group, QAbstractButton *set = nullptr,
                   std::function<bool()> allowed = {});
    // A record of the registers read in this connection, for values a page shows or
    // writes outside register groups. The page notes each read it applies; the record
    // is emptied, and forgetReadValues() runs, whenever a connection starts or ends.
    void keepReadRecord();
    void noteRead(int addr, int num);
    // Every register of addr .. addr + count - 1 was read in this connection.
    bool wasRead(int addr, int count = 1) const;
    // Empties what the page shows outside its register groups; the record is empty.
    virtual void forgetReadValues();
    // Shows a polled value in a read-out. A spin box repaints itself (and the styled
    // parents beneath it) on every setValue, so an unchanged value is left alone.
    static void setReadout(QDoubleSpinBox *box, double value);

private:
    void connectBoundGroups();
    void showBoundGroups(int addr, int num);
    void forgetBoundGroups(DeviceSession::LinkState state);

    DeviceSession *m_session = nullptr;
    QList<RegisterGroup *> m_groups;
    bool m_groupsConnected = false;
    bool m_keepsRecord = false;
    RegisterSet m_read;
};
