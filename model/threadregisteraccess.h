#pragma once

#include "comm/failurecause.h"
#include "registeraccess.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <memory>

class MachineThread;

// RegisterAccess over the window's machine thread: each request is queued as the
// thread's commands and answered from this object's thread once they ran. A read's
// words are taken from the register image in the machine thread right after the read,
// before any other command can change them; a failed request's cause is the one the
// connection reported for that very request. Requests still queued when the thread
// ends are answered as never sent. Reads are answered from the register image, so
// they must lie within it.
class ThreadRegisterAccess : public QObject, public RegisterAccess
{
    Q_OBJECT

public:
    explicit ThreadRegisterAccess(MachineThread *thread, QObject *parent = nullptr);
    ~ThreadRegisterAccess() override;

    bool isReady() const override;
    void readRegisters(int id, int addr, int count, ReadDone done) override;
    void writeRegisters(int id, int addr, const QVector<quint16> &words,
                        WriteDone done) override;
    void writeRegistersMultiple(int id, int addr, const QVector<quint16> &words,
                                WriteDone done) override;

private:
    struct Shared;
    struct Request;
    struct Part
    {
        int addr = 0;
        int count = 0;
        QVector<quint16> words; // for writes
    };

    void send(int id, int function, const QList<Part> &parts, ReadDone readDone,
              WriteDone writeDone);
    void onPart(quint64 serial, int part, bool ok, const QVector<quint16> &words,
                const FailureCause &cause);
    void onThreadFinished();
    // A cause that names the request but says it was refused before it was sent.
    static FailureCause refused(int id, int function, int addr);

    QPointer<MachineThread> m_thread;
    std::shared_ptr<Shared> m_shared;
    QHash<quint64, std::shared_ptr<Request>> m_pending;
    quint64 m_serial = 0;
};
