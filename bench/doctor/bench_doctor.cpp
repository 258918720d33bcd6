// doctor.found_s: seconds from `tarvikctl doctor --rtu LINE --baud 9600` (8N1) to its
// verdict for a device at 19200 8N1, id 1, through the emulated line (tarvik-line
// following the doctor's settings, tarvik-sim behind it). doctor.found_any_id_s: the
// same for a device at id 200. Every id 1-247 is searched and listed, as by default.

#include "tests/support/lineemulator.h"
#include "tests/support/simprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <csignal>
#include <cstdio>

namespace {

// Seconds to the verdict, or a negative number when the doctor did not find the device.
double timeDoctor(const QString &deviceId)
{
    LineEmulator line;
    if (!line.start({"--follow-master", "--baud", "19200", "--format", "8N1"}))
        return -1;
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    if (!sim.start({"--rtu", line.devicePath(), "--ids", deviceId}))
        return -1;
    QProcess doctor;
    QElapsedTimer clock;
    clock.start();
    doctor.start(QStringLiteral(TARVIKCTL_EXE),
                 {"--rtu", line.masterPath(), "--baud", "9600", "doctor", "--json"});
    if (!doctor.waitForFinished(600000)) {
        ::kill(pid_t(doctor.processId()), SIGKILL);
        doctor.waitForFinished(3000);
        return -1;
    }
    const double seconds = clock.elapsed() / 1000.0;
    const QJsonObject verdict =
        QJsonDocument::fromJson(doctor.readAllStandardOutput()).object().value("verdict")
            .toObject();
    const QJsonObject s = verdict.value("settings").toObject();
    if (doctor.exitCode() != 0 || s.value("baud").toInt() != 19200
        || s.value("id").toInt() != deviceId.toInt()) {
        std::fprintf(stderr, "bench_doctor: id %s not found: %s\n", qPrintable(deviceId),
                     qPrintable(verdict.value("summary").toString()));
        return -1;
    }
    return seconds;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const double found = timeDoctor(QStringLiteral("1"));
    const double anyId = timeDoctor(QStringLiteral("200"));
    if (found < 0 || anyId < 0)
        return 1;
    std::printf("doctor.found_s: %.2f\n", found);
    std::printf("doctor.found_any_id_s: %.2f\n", anyId);
    return 0;
}
