#include "busportlistener.h"

#include "comm/rtustreamsplitter.h"

#include <QDateTime>

#include <algorithm>

BusPortListener::BusPortListener(QObject *parent) : QObject(parent)
{
    m_silence.setSingleShot(true);
    connect(&m_silence, &QTimer::timeout, this, &BusPortListener::flushSilence);
    connect(&m_port, &QSerialPort::readyRead, this, &BusPortListener::readAvailable);
    connect(&m_port, &QSerialPort::errorOccurred, this, &BusPortListener::onError);
}

BusPortListener::~BusPortListener()
{
    m_port.close();
}

bool BusPortListener::parseFormat(const QString &text, Settings *settings)
{
    if (text.size() != 3 || !QStringLiteral("78").contains(text[0])
        || !QStringLiteral("NEO").contains(text[1]) || !QStringLiteral("12").contains(text[2]))
        return false;
    settings->dataBits = text[0].digitValue();
    settings->parity = text[1] == u'E'   ? QSerialPort::EvenParity
                       : text[1] == u'O' ? QSerialPort::OddParity
                                         : QSerialPort::NoParity;
    settings->stopBits = text[2].digitValue();
    return true;
}

bool BusPortListener::start(const Settings &settings, QString *error)
{
    stop();
    m_port.setPortName(settings.port);
    m_port.setBaudRate(settings.baud);
    m_port.setDataBits(settings.dataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8);
    m_port.setParity(settings.parity);
    m_port.setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    // Read-only: the port's file is opened for reading alone.
    if (!m_port.open(QIODevice::ReadOnly)) {
        *error = m_port.errorString();
        return false;
    }
    // A USB adapter's latency timer and a busy system hide shorter gaps, so within a
    // burst the frames are found by their content alone.
    m_silenceUs = RtuStreamSplitter::quietUs(settings.baud, settings.dataBits,
                                             settings.parity != QSerialPort::NoParity,
                                             settings.stopBits);
    // Bytes still waiting for the rest of their frame after that long are garbled.
    m_silence.setInterval(int(m_silenceUs / 1000));
    m_splitter.reset();
    m_clock.start();
    m_originUs = QDateTime::currentMSecsSinceEpoch() * 1000;
    m_lastChunkUs = -1;
    m_bytes = 0;
    // What the port's buffer held before we listened belongs to no frame we saw begin.
    m_port.clear(QSerialPort::Input);
    return true;
}

void BusPortListener::stop()
{
    if (!m_port.isOpen())
        return;
    readAvailable();
    m_port.close();
    m_silence.stop();
    const QList<RtuStreamFrame> rest = m_splitter.flush();
    if (!rest.isEmpty())
        emit framesFound(rest);
}

bool BusPortListener::isRunning() const
{
    return m_port.isOpen();
}

qint64 BusPortListener::nowUs() const
{
    return m_originUs + m_clock.nsecsElapsed() / 1000;
}

void BusPortListener::readAvailable()
{
    const QByteArray chunk = m_port.readAll();
    if (chunk.isEmpty())
        return;
    const qint64 t = nowUs();
    const bool silence = m_lastChunkUs >= 0 && t - m_lastChunkUs > m_silenceUs;
    m_lastChunkUs = t;
    m_bytes += chunk.size();
    const QList<RtuStreamFrame> frames = m_splitter.feed(chunk, t, silence);
    if (m_splitter.pendingBytes() > 0)
        m_silence.start();
    else
        m_silence.stop();
    if (!frames.isEmpty())
        emit framesFound(frames);
}

void BusPortListener::flushSilence()
{
    const QList<RtuStreamFrame> rest = m_splitter.flush();
    if (!rest.isEmpty())
        emit framesFound(rest);
}

void BusPortListener::onError(QSerialPort::SerialPortError error)
{
    // Errors of a port that is not open are those of a failed open, reported by start().
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || !m_port.isOpen())
        return;
    const QString reason = m_port.errorString();
    stop();
    emit failed(reason);
}
