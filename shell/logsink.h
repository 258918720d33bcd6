#pragma once

#include <QObject>
#include <QString>

// Hands information-level log texts to the GUI. The log handler publishes every
// information message here from whatever thread logged it; informationLine() is
// always emitted in the thread of the application object, so a console widget
// connected to it is only ever touched from the GUI thread.
class LogSink : public QObject
{
    Q_OBJECT

public:
    static LogSink *instance();

    // Emits informationLine(text) now when called in the GUI thread, otherwise
    // from the GUI thread's event loop. Costs nothing while nobody listens.
    void publish(const QString &text);

signals:
    void informationLine(const QString &text);

private:
    LogSink();
};
