#include "simbootloader.h"

#include "model/ymodem.h"

#include <algorithm>

class SimBootLoader::Engine : public Ymodem
{
public:
    explicit Engine(SimBootLoader *owner) : m_owner(owner) {}

protected:
    Code handleEvent(Status status, uint8_t *data, uint32_t *length) override
    {
        return m_owner->m_active ? Code(m_owner->handle(status, data, *length)) : CodeCan;
    }
    uint32_t readBytes(uint8_t *buffer, uint32_t maxLength) override
    {
        QByteArray &in = m_owner->m_input;
        const uint32_t n = std::min<uint32_t>(maxLength, uint32_t(in.size()));
        std::copy_n(in.constData(), n, reinterpret_cast<char *>(buffer));
        in.remove(0, qsizetype(n));
        return n;
    }
    uint32_t writeBytes(const uint8_t *buffer, uint32_t length) override
    {
        m_owner->m_send(QByteArray(reinterpret_cast<const char *>(buffer), qsizetype(length)));
        return length;
    }

private:
    SimBootLoader *m_owner;
};

SimBootLoader::SimBootLoader(std::function<void(const QByteArray &)> send, QObject *parent)
    : QObject(parent), m_engine(std::make_unique<Engine>(this)), m_send(std::move(send)),
      m_timer(this)
{
    qRegisterMetaType<SimBootLoader::Result>("SimBootLoader::Result");
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(PollIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &SimBootLoader::poll);
}

SimBootLoader::~SimBootLoader() = default;

void SimBootLoader::start(int waitSeconds, int cancelAfterBlocks)
{
    // One time unit of the engine is a second here: 'C' once a second while waiting,
    // and the transfer is given up after waitSeconds without a useful byte.
    const int seconds = std::clamp(waitSeconds, 1, 3600);
    m_engine->reset();
    m_engine->setPollDivisor(1000 / PollIntervalMs - 1);
    m_engine->setTimeLimit(uint32_t(seconds - 1));
    m_input.clear();
    m_data.clear();
    m_fileName.clear();
    m_sizeKnown = false;
    m_size = 0;
    m_blocks = 0;
    m_cancelAfter = cancelAfterBlocks;
    m_active = true;
    m_timer.start();
    poll(); // the first 'C' goes out at once
}

void SimBootLoader::feed(const QByteArray &bytes)
{
    if (!m_active)
        return;
    m_input.append(bytes);
    // Answer as soon as a unit is complete rather than at the next tick; the tick
    // alone keeps the protocol's time.
    poll();
}

void SimBootLoader::poll()
{
    if (!m_active || m_stepping)
        return;
    m_stepping = true;
    m_engine->receiveStep();
    m_stepping = false;
}

uint8_t SimBootLoader::handle(int status, uint8_t *data, uint32_t length)
{
    switch (status) {
    case Ymodem::Establishing: {
        const Ymodem::Header header = Ymodem::parseHeader(data, length);
        m_fileName = QString::fromLatin1(header.name.data(), qsizetype(header.name.size()));
        m_sizeKnown = header.hasSize;
        m_size = header.size;
        if (m_sizeKnown && m_size > quint64(MaxFileSize)) {
            end(Cancelled);
            return Ymodem::CodeCan;
        }
        return Ymodem::CodeAck;
    }
    case Ymodem::Transferring: {
        if (m_cancelAfter >= 0 && m_blocks >= m_cancelAfter) {
            end(Cancelled);
            return Ymodem::CodeCan;
        }
        quint64 wanted = length;
        // The last block is padded; the header's size says where the file ends.
        if (m_sizeKnown)
            wanted = std::min<quint64>(wanted, m_size - quint64(m_data.size()));
        if (quint64(m_data.size()) + wanted > quint64(MaxFileSize)) {
            end(Cancelled);
            return Ymodem::CodeCan;
        }
        m_data.append(reinterpret_cast<const char *>(data), qsizetype(wanted));
        ++m_blocks;
        return Ymodem::CodeAck;
    }
    case Ymodem::Finished:
        end(Received);
        return Ymodem::CodeAck;
    case Ymodem::Aborted:
        end(Cancelled);
        return Ymodem::CodeCan;
    case Ymodem::TimedOut:
        end(NoSender);
        return Ymodem::CodeCan;
    case Ymodem::Failed:
    default:
        end(Broken);
        return Ymodem::CodeCan;
    }
}

void SimBootLoader::end(Result result)
{
    if (!m_active)
        return;
    m_active = false;
    m_timer.stop();
    m_input.clear();
    const QByteArray data = result == Received ? m_data : QByteArray();
    m_data.clear();
    // Reported from the event loop: the engine is still inside its step, and the
    // receiver of the signal goes back to Modbus on the same line.
    QMetaObject::invokeMethod(
        this, [this, result, name = m_fileName, data] { emit finished(result, name, data); },
        Qt::QueuedConnection);
}

QString SimBootLoader::versionIn(const QByteArray &file)
{
    const QByteArray marker = versionMarker();
    const qsizetype at = file.indexOf(marker);
    if (at < 0)
        return QString();
    QByteArray version;
    for (qsizetype i = at + marker.size(); i < file.size() && version.size() < 16; ++i) {
        const char c = file.at(i);
        if (c < 0x21 || c > 0x7E)
            break;
        version.append(c);
    }
    return QString::fromLatin1(version);
}

QString SimBootLoader::resultName(Result result)
{
    switch (result) {
    case Received: return QStringLiteral("received");
    case NoSender: return QStringLiteral("no-sender");
    case Cancelled: return QStringLiteral("cancelled");
    case Broken: return QStringLiteral("broken");
    }
    return QString();
}
