#include "batchtargetfile.h"

#include "tarvikctl.h"

#include "model/deviceidlist.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStringDecoder>

namespace {

// Far more than any line of devices needs; a bigger file is not a targets file.
constexpr qint64 MaxFileBytes = 1 << 20;

// The text before a comment: '#' at the start or after a blank.
QString withoutComment(const QString &line)
{
    for (int i = 0; i < line.size(); ++i)
        if (line.at(i) == QLatin1Char('#') && (i == 0 || line.at(i - 1).isSpace()))
            return line.left(i);
    return line;
}

QString keyOf(const LinkSettings &link)
{
    if (link.kind == LinkSettings::Rtu) {
        const QString canonical = QFileInfo(link.device).canonicalFilePath();
        return QStringLiteral("rtu:") + (canonical.isEmpty() ? link.device : canonical);
    }
    return QStringLiteral("host:%1:%2").arg(link.host).arg(link.port);
}

} // namespace

bool BatchTargetFile::read(const QString &path, QList<BatchTarget> *targets, QString *error)
{
    targets->clear();
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: cannot read the targets file").arg(path);
        return false;
    }
    if (file.size() > MaxFileBytes) {
        *error = QStringLiteral("%1: too large for a targets file").arg(path);
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString content = utf8(file.readAll());
    if (utf8.hasError()) {
        *error = QStringLiteral("%1: not a UTF-8 text file").arg(path);
        return false;
    }
    const QStringList lines = content.split(QLatin1Char('\n'));
    // The line that first named each device (line key and id).
    QHash<QString, int> firstLine;
    for (int n = 0; n < lines.size(); ++n) {
        const QString text = withoutComment(lines.at(n)).trimmed();
        if (text.isEmpty())
            continue;
        const auto lineError = [&](const QString &cause) {
            *error = QStringLiteral("%1:%2: %3").arg(path).arg(n + 1).arg(cause);
            return false;
        };
        QStringList tokens = QProcess::splitCommand(text);
        QString idText = QStringLiteral("1");
        QStringList rest;
        for (int i = 0; i < tokens.size(); ++i) {
            const QString &t = tokens.at(i);
            if (t == QLatin1String("--id") || t == QLatin1String("-id")) {
                if (i + 1 >= tokens.size())
                    return lineError(QStringLiteral("--id expects an id or a range A-B"));
                idText = tokens.at(++i);
            } else if (t.startsWith(QLatin1String("--id="))) {
                idText = t.mid(5);
            } else {
                rest << t;
            }
        }
        const QList<int> ids = DeviceIdList::parse(idText);
        if (ids.isEmpty())
            return lineError(QStringLiteral("'%1' is not an id 1..247 or a range A-B")
                                 .arg(idText));
        QString cause;
        LinkSettings link;
        QStringList probe = QStringList{QStringLiteral("info")} + rest;
        probe << QStringLiteral("--id") << QString::number(ids.first());
        if (!Tarvikctl::check(probe, &cause, &link) || link.kind == LinkSettings::None)
            return lineError(cause.isEmpty()
                                 ? QStringLiteral("only connection options belong here")
                                 : cause);
        for (int id : ids) {
            // One device run twice would be written twice and counted twice.
            const QString device = keyOf(link) + QStringLiteral("#%1").arg(id);
            if (firstLine.contains(device))
                return lineError(QStringLiteral("device id %1 here is also a target of "
                                                "line %2")
                                     .arg(id).arg(firstLine.value(device)));
            firstLine.insert(device, n + 1);
            BatchTarget t;
            t.lineNumber = n + 1;
            t.where = rest.join(QLatin1Char(' '));
            t.connection = rest;
            t.connection << QStringLiteral("--id") << QString::number(id);
            t.id = id;
            t.lineKey = keyOf(link);
            targets->append(t);
        }
    }
    if (targets->isEmpty()) {
        *error = QStringLiteral("%1: no target in the file").arg(path);
        return false;
    }
    return true;
}
