#pragma once

#include "comm/fsm.h"
#include "comm/icommunication.h"

#include <QBitArray>
#include <QList>
#include <QString>
#include <QVariantHash>
#include <QWidget>

#include <functional>

class CommunicationInterface;
class IDataModel;
class MachineThread;
class QAbstractButton;
class RegisterGroup;

// Base of every page that talks to the device. A page adopts the uuid of the one
// machine thread once the main window registers it, receives the thread's state
// notifications and results through the virtual slots, and turns reads and writes
// into queued commands for every addressed device id.
class QDoubleSpinBox;

class BaseWidget : public QWidget
{
    Q_OBJECT

public:
    explicit BaseWidget(QWidget *parent = nullptr);

    const QString &uuid() const { return m_uuid; }
    // Takes part in the thread with this uuid if the widget sits inside the main
    // window. Pages built after the thread was registered call it themselves.
    void adoptThread(const QString &uuid);
    MachineThread *thread() const;
    CommunicationInterface *commInterface() const;
    IDataModel *dataModel() const;

    // Each is repeated for every addressed id and does nothing outside OP.
    void readRegisters(int addr, int num);
    void writeRegister(int addr, int value);
    void writeAndReadRegister(int addr, int value, int readAddr, int readNum);
    void writeAndReadRegisters(int addr, QList<int> values, int readAddr, int readNum);
    // A periodic read that yields to every other command (see MachineThread); false
    // when nothing was queued.
    bool pollRegisters(int addr, int num);

    // Shows a message in the main window's status bar from anywhere.
    static bool showMainWindowMessage(const QString &text, int timeout);

signals:
    void showStatusMessage(QString text, int timeout = 0);

public slots:
    virtual void receiveDeviceState(FSM::MapperState state, QVariantHash args,
                                    QVariantHash *result);
    virtual void refreshDeviceStateWidget(FSM::MapperState state, QVariantHash args);
    virtual void stateChanged(ICommunication::State state);
    virtual void errorOccurred(ICommunication::Error error);
    virtual void readResult(int id, int addr, int num);
    virtual void writeResult(int id, int addr, int num);
    virtual void retranslateUi();
    virtual void adminChanged(bool flag);
    virtual void onThreadRegistered();

protected:
    // The thread exists and runs commands.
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
    void forgetBoundGroups(ICommunication::State state);
    void logFrame(const unsigned char *frame, int length, bool writeAndRead);

    QString m_uuid;
    QList<RegisterGroup *> m_groups;
    bool m_groupsConnected = false;
    bool m_keepsRecord = false;
    QBitArray m_read; // one bit per register address
};
