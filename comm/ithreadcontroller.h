#pragma once

#include "corvane_global.h"
#include "fsm.h"

#include <QVariantHash>

class CommandBase;
class CommunicationInterface;

class CORVANE_EXPORT IThreadController
{
public:
    virtual ~IThreadController();
    virtual CommunicationInterface *commInterface() const = 0;
    virtual bool isPaused() const = 0;
    virtual void pause(bool flag) = 0;
    virtual bool isStopped() const = 0;
    virtual void stop() = 0;
    virtual bool isQueueEmpty() = 0;
    virtual void enqueueCommandInfo(CommandBase *command) = 0;
    virtual CommandBase *dequeueCommandInfo() = 0;
    // Called by the worker when the command it dequeued last has run, callback included.
    virtual void commandFinished() {}
    // Tells whoever listens that the state machine is in this state; never waits for
    // an answer.
    virtual void notifyMapperStateChange(FSM::MapperState state, QVariantHash args) = 0;
    virtual int count() = 0;
    // What a run connects to, as TransportFactory takes it; false when nothing was set,
    // and the run then ends without connecting.
    virtual bool connection(int *type, QVariant *param) const = 0;
    // Queues the reads to run first once the connection is up (called just before the
    // run enters OP).
    virtual void queueStartupReads() {}
    // Drops the connection-time reads still queued for a device that did not answer
    // one of them: on a line with several devices, a silent one must not hold the
    // others back by a timeout per read.
    virtual void dropStartupReads(int id) { (void)id; }

    // How a run treats its link. A client's run (a program that asks one thing after
    // another and waits for each answer) adds no pause of its own to the transport's
    // framing: no settling after connecting or after an error, no spacing between
    // requests. A run that outlives failures (a client's, or one with several devices,
    // where one silent device must not stop the others) goes on after a failed request
    // and opens the line again for the next one. The response timeout (-1: the
    // connection settings' own) and whether a serial line stays open after plain silence
    // may change between two requests.
    struct RunOptions
    {
        bool client = false;
        bool outlivesFailures = false;
        int responseTimeoutMs = -1;
        bool keepOpenAfterSilence = false;
    };
    virtual RunOptions runOptions() const { return RunOptions(); }
};
