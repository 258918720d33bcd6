#pragma once

class QWidget;

// Tells the user why a field is locked: outside administrator mode its tooltip says
// how to unlock it; in administrator mode the tooltip is removed.
class AdminLock
{
public:
    static void show(QWidget *widget, bool locked);
};
