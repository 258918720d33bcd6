#include "commandtable.h"

#include "batchcommand.h"
#include "diffcommand.h"
#include "doctorcommand.h"
#include "exportcommand.h"
#include "flashcommand.h"
#include "historycommand.h"
#include "importcommand.h"
#include "infocommand.h"
#include "monitorcommand.h"
#include "readcommand.h"
#include "restorecommand.h"
#include "savecommand.h"
#include "scancommand.h"
#include "updatecommand.h"
#include "writecommand.h"

const QList<const Command *> &CommandTable::all()
{
    static const ScanCommand scan;
    static const InfoCommand info;
    static const ReadCommand read;
    static const WriteCommand write;
    static const ExportCommand exportCommand;
    static const ImportCommand importCommand;
    static const DiffCommand diff;
    static const SaveCommand save;
    static const FlashCommand flash;
    static const UpdateCommand update;
    static const BatchCommand batch;
    static const DoctorCommand doctor;
    static const MonitorCommand monitor;
    static const HistoryCommand history;
    static const RestoreCommand restore;
    static const QList<const Command *> table = {&scan, &info, &read, &write, &exportCommand,
                                                 &importCommand, &diff, &save, &flash,
                                                 &update, &batch, &doctor, &monitor, &history,
                                                 &restore};
    return table;
}

const Command *CommandTable::find(const QString &name)
{
    for (const Command *c : all())
        if (c->name() == name)
            return c;
    return nullptr;
}
