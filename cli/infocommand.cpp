/*
 * Reads a device's identity registers and its live status words in two block reads and reports
 * them as one JSON object or as aligned text. run() opens the link, fetches both blocks and only
 * then decodes, so a failed read ends in an error and no partial report. Identity texts are cut
 * from the first block and decoded through RegisterMap and RegisterText, while DeviceStatus turns
 * the status and alarm words into lists of names. Both output forms are fed from the same decoded
 * values.
 */
#include "infocommand.h"

#include "cliformat.h"
#include "commandcontext.h"
#include "devicelink.h"
#include "devicestatus.h"
#include "model/registermap.h"
#include "registertext.h"

#include <QJsonArray>

QString InfoCommand::usage() const
{
    return QStringLiteral("info");
}

QString InfoCommand::summary() const
{
    return QStringLiteral(
        "Model, product ID, serial number, driver and hardware versions, and the\n"
        "status and alarm words decoded by name.\n");
}

int InfoCommand::run(CommandContext &ctx) const
{
    DeviceLink link(ctx.link());
    int rc = 0;
    if (!ctx.openLink(&link, &rc))
        return rc;
    const int first = RegisterMap::ProductModel;
    // HardwareVersion is only the address of that register's first word, so its length is added;
    // without it the last text would lose its words.
    const int count = RegisterMap::HardwareVersion + RegisterMap::HardwareVersionCount - first;
    QVector<quint16> identity;
    QVector<quint16> live;
    if (!link.read(first, count, &identity)
        || !link.read(RegisterMap::StatusBits,
                      RegisterMap::AlarmWordB - RegisterMap::StatusBits + 1, &live))
        return ctx.fail(link.failureCode(), link.failure());

    // Finds the register at addr and cuts its words out of identity by their offset from first, so
    // addr must lie inside that block. An unknown address gives an empty text, and so does a
    // register that does not decode to a string, because QJsonValue::toString() returns an empty
    // string for other types.
    const auto text = [&](int addr) {
        const std::optional<RegisterConfig> reg = RegisterMap::registerAt(addr);
        return reg ? RegisterText::decodedJson(*reg, identity.mid(addr - first, reg->count))
                         .toString()
                   : QString();
    };
    // The second block starts at StatusBits, so the status is word 0 and each alarm word sits at
    // its address distance from StatusBits.
    const int status = live.at(0);
    const int alarmA = live.at(RegisterMap::AlarmWordA - RegisterMap::StatusBits);
    const int alarmB = live.at(RegisterMap::AlarmWordB - RegisterMap::StatusBits);
    const QStringList statusNames = DeviceStatus::statusNames(status);
    const QStringList alarmANames = DeviceStatus::alarmANames(alarmA);
    const QStringList alarmBNames = DeviceStatus::alarmBNames(alarmB);
    const int id = ctx.link().id;

    if (ctx.json()) {
        QJsonObject o;
        o.insert("ok", true);
        o.insert("command", ctx.command());
        o.insert("id", id);
        o.insert("model", text(RegisterMap::ProductModel));
        o.insert("product_id", text(RegisterMap::ProductId));
        o.insert("serial_number", text(RegisterMap::ProductSerial));
        o.insert("driver_version", text(RegisterMap::DriverVersion));
        o.insert("hardware_version", text(RegisterMap::HardwareVersion));
        // The raw word goes out beside the names, so a script can test bits by number.
        o.insert("status", QJsonObject{{"word", status},
                                       {"bits", QJsonArray::fromStringList(statusNames)}});
        o.insert("alarm_a", QJsonObject{{"word", alarmA},
                                        {"bits", QJsonArray::fromStringList(alarmANames)}});
        o.insert("alarm_b", QJsonObject{{"word", alarmB},
                                        {"bits", QJsonArray::fromStringList(alarmBNames)}});
        ctx.printJson(o);
        return ExitSuccess;
    }
    ctx.print(QStringLiteral("Device id:         %1").arg(id));
    ctx.print(QStringLiteral("Model:             %1").arg(text(RegisterMap::ProductModel)));
    ctx.print(QStringLiteral("Product ID:        %1").arg(text(RegisterMap::ProductId)));
    ctx.print(QStringLiteral("Serial number:     %1").arg(text(RegisterMap::ProductSerial)));
    ctx.print(QStringLiteral("Driver version:    %1").arg(text(RegisterMap::DriverVersion)));
    ctx.print(QStringLiteral("Hardware version:  %1").arg(text(RegisterMap::HardwareVersion)));
    ctx.print(QStringLiteral("Status:            %1")
                  .arg(CliFormat::bitText(status, statusNames)));
    ctx.print(QStringLiteral("Alarm word A:      %1")
                  .arg(CliFormat::bitText(alarmA, alarmANames)));
    ctx.print(QStringLiteral("Alarm word B:      %1")
                  .arg(CliFormat::bitText(alarmB, alarmBNames)));
    return ExitSuccess;
}
