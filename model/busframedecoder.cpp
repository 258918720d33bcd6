#include "busframedecoder.h"

#include "comm/failurecause.h"
#include "registermap.h"
#include "registervaluetext.h"

#include <QStringList>

namespace {

constexpr int CrcLength = 2;

int wordAt(const QByteArray &b, int pos)
{
    return (quint8(b.at(pos)) << 8) | quint8(b.at(pos + 1));
}

QVector<quint16> wordsAt(const QByteArray &b, int pos, int count)
{
    QVector<quint16> out;
    for (int i = 0; i < count && pos + 2 * i + 1 < b.size(); ++i)
        out << quint16(wordAt(b, pos + 2 * i));
    return out;
}

QVector<quint16> bitsAt(const QByteArray &b, int pos, int count)
{
    QVector<quint16> out;
    for (int i = 0; i < count && pos + i / 8 < b.size(); ++i)
        out << quint16((quint8(b.at(pos + i / 8)) >> (i % 8)) & 1);
    return out;
}

// The named bits of a status or alarm word, from the register map's lists.
const QList<RegisterMap::Bit> *bitsOf(int address)
{
    static const QList<RegisterMap::Bit> status = RegisterMap::statusBits();
    static const QList<RegisterMap::Bit> alarmA = RegisterMap::alarmABits();
    static const QList<RegisterMap::Bit> alarmB = RegisterMap::alarmBBits();
    if (address == RegisterMap::StatusBits)
        return &status;
    if (address == RegisterMap::AlarmWordA)
        return &alarmA;
    if (address == RegisterMap::AlarmWordB)
        return &alarmB;
    return nullptr;
}

BusRow::Value namedValue(const RegisterConfig &reg, const QVector<quint16> &words)
{
    BusRow::Value v;
    v.address = reg.address;
    v.words = words;
    v.named = true;
    v.name = RegisterMap::displayName(reg);
    v.unit = reg.unit;
    if (reg.isText()) {
        v.scaled = RegisterValueText::value(reg.encoding, words);
        return v;
    }
    v.scaled = RegisterValueText::scaled(reg, words);
    v.meaning = RegisterValueText::meaning(reg, words);
    if (const QList<RegisterMap::Bit> *bits = bitsOf(reg.address)) {
        v.bits = true;
        v.unit.clear();
        QStringList set;
        for (const RegisterMap::Bit &bit : *bits)
            if (words.value(0) & bit.mask)
                set << RegisterMap::bitText(bit);
        v.meaning = set.join(QStringLiteral(", "));
    }
    return v;
}

void decodeRequest(const QByteArray &b, BusRow *row)
{
    const int n = int(b.size()) - CrcLength;
    switch (row->function) {
    case 0x01:
    case 0x02:
    case 0x03:
    case 0x04:
        row->address = wordAt(b, 2);
        row->count = wordAt(b, 4);
        break;
    case 0x05:
        row->address = wordAt(b, 2);
        row->count = 1;
        row->values = {quint16(wordAt(b, 4) == 0xFF00 ? 1 : 0)};
        break;
    case 0x06:
        row->address = wordAt(b, 2);
        row->count = 1;
        row->values = {quint16(wordAt(b, 4))};
        row->registers = BusFrameDecoder::values(row->address, row->values);
        break;
    case 0x0F:
        row->address = wordAt(b, 2);
        row->count = wordAt(b, 4);
        row->values = bitsAt(b, 7, row->count);
        break;
    case 0x10:
        row->address = wordAt(b, 2);
        row->count = wordAt(b, 4);
        row->values = wordsAt(b, 7, qMin(row->count, (n - 7) / 2));
        row->registers = BusFrameDecoder::values(row->address, row->values);
        break;
    case 0x16:
        row->address = wordAt(b, 2);
        row->count = 1;
        row->values = {quint16(wordAt(b, 4)), quint16(wordAt(b, 6))};
        break;
    case 0x17: {
        // The row's block is what the reply will carry; the written words are named
        // by their own addresses.
        row->address = wordAt(b, 2);
        row->count = wordAt(b, 4);
        const int writeAddress = wordAt(b, 6);
        row->values = wordsAt(b, 11, qMin(wordAt(b, 8), (n - 11) / 2));
        row->registers = BusFrameDecoder::values(writeAddress, row->values);
        break;
    }
    default:
        break;
    }
}

void decodeReply(const QByteArray &b, const QByteArray &request, BusRow *row)
{
    const bool known = request.size() >= 6;
    switch (row->function) {
    case 0x01:
    case 0x02: {
        const int byteCount = quint8(b.at(2));
        row->count = known ? wordAt(request, 4) : byteCount * 8;
        row->address = known ? wordAt(request, 2) : -1;
        row->values = bitsAt(b, 3, qMin(row->count, byteCount * 8));
        break;
    }
    case 0x03:
    case 0x04:
    case 0x17: {
        const int byteCount = quint8(b.at(2));
        row->values = wordsAt(b, 3, byteCount / 2);
        row->count = int(row->values.size());
        if (known) {
            row->address = wordAt(request, 2);
            row->registers = BusFrameDecoder::values(row->address, row->values);
        }
        break;
    }
    case 0x05:
    case 0x06:
    case 0x0F:
    case 0x10:
    case 0x16:
        // Echoes of the request's fields.
        decodeRequest(b, row);
        if (row->function == 0x0F || row->function == 0x10)
            row->values.clear();
        break;
    default:
        break;
    }
}

} // namespace

QList<BusRow::Value> BusFrameDecoder::values(int address, const QVector<quint16> &words)
{
    QList<BusRow::Value> out;
    int i = 0;
    while (i < words.size()) {
        const int at = address + i;
        const std::optional<RegisterConfig> reg = RegisterMap::registerAt(at);
        if (reg && reg->address == at && i + reg->count <= words.size()) {
            out << namedValue(*reg, words.mid(i, reg->count));
            i += reg->count;
            continue;
        }
        BusRow::Value raw;
        raw.address = at;
        raw.words = {words.at(i)};
        out << raw;
        ++i;
    }
    return out;
}

BusRow BusFrameDecoder::decode(const RtuStreamFrame &frame)
{
    BusRow row;
    row.timeUs = frame.timeUs;
    row.bytes = frame.bytes;
    row.transaction = frame.transaction;
    const QByteArray &b = frame.bytes;
    if (frame.kind == RtuStreamFrame::Garbled || b.size() < 3 + CrcLength - 1) {
        row.kind = BusRow::Garbled;
        const RtuStreamFrame::Cause cause =
            frame.cause == RtuStreamFrame::NoCause ? RtuStreamFrame::NoFrame : frame.cause;
        row.cause = RtuStreamFrame::causeText(cause);
        row.causeKey = QLatin1String(RtuStreamFrame::causeKey(cause));
        return row;
    }
    row.id = frame.id();
    row.function = frame.function();
    if (frame.kind == RtuStreamFrame::Request) {
        row.kind = BusRow::Request;
        row.direction = BusRow::ToDevice;
        decodeRequest(b, &row);
        return row;
    }
    row.direction = BusRow::FromDevice;
    row.paired = !frame.request.isEmpty();
    if (row.paired && frame.requestEndUs >= 0 && frame.endUs >= frame.requestEndUs)
        row.replyUs = frame.endUs - frame.requestEndUs;
    if (frame.kind == RtuStreamFrame::ExceptionReply) {
        row.kind = BusRow::Exception;
        row.exceptionCode = frame.exceptionCode();
        row.cause = FailureCause::exceptionName(row.exceptionCode);
        // The untranslated name, so that machine-readable output keeps its words.
        row.causeKey = QStringLiteral("exception_%1").arg(row.exceptionCode, 2, 10,
                                                          QLatin1Char('0'));
        if (frame.request.size() >= 6 && row.function <= 0x06) {
            row.address = wordAt(frame.request, 2);
            row.count = row.function == 0x05 || row.function == 0x06
                            ? 1 : wordAt(frame.request, 4);
        }
        return row;
    }
    row.kind = BusRow::Reply;
    decodeReply(b, frame.request, &row);
    return row;
}
