#pragma once

#include "comm/idatamodel.h"
#include "registermap.h"

#include <QMutex>
#include <QVector>

// The program's copy of one device's holding registers 0..3071. The machine thread
// stores what it read; pages read it in the GUI thread.
class TarvikDataModel : public IDataModel
{
public:
    static constexpr int RegisterCount = RegisterMap::RegisterCount;
    static constexpr int ModelType = 4;

    TarvikDataModel();

    int modelType() const override { return ModelType; }
    // Stores only the part of the range that lies inside the image.
    void setRegisters(int addr, int num, const unsigned short *values) override;

    // The word at addr (0..65535); 0 outside the image.
    int registerValue(int addr) const;
    // num consecutive words under one lock, so a multi-word value is never torn
    // between two stores; words outside the image read as 0.
    QVector<unsigned short> registers(int addr, int num) const;

private:
    mutable QMutex m_mutex;
    unsigned short m_words[RegisterCount];
};
