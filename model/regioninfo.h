#pragma once

#include <QString>

// One 256-register region of the device: its number, first address and the titles
// the settings page and the region selection of configuration files show.
struct RegionInfo
{
    int number = 0;
    int firstAddress = 0;
    QString tabTitle;
    QString selectionLabel; // empty for a region that files never carry
    bool inConfigFiles = false;
};
