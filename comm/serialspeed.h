#pragma once

#include <termios.h>

// The baud rates a serial line can be set to and the terminal speed constant of each.
// The client's serial context, the virtual gripper's line and the tests' emulated line
// all turn rates into settings (and back) through this one table. Plain POSIX, so that
// programs without Qt can use it too.
namespace SerialSpeed {

struct Rate
{
    int baud;
    speed_t speed;
};

inline constexpr Rate kRates[] = {
    {1200, B1200},     {2400, B2400},       {4800, B4800},     {9600, B9600},
    {19200, B19200},   {38400, B38400},     {57600, B57600},   {115200, B115200},
    {230400, B230400}, {460800, B460800},   {500000, B500000}, {921600, B921600},
    {1000000, B1000000},
};

// The terminal speed of a baud rate; B0 when the table has no such rate.
constexpr speed_t ofBaud(int baud)
{
    for (const Rate &r : kRates)
        if (r.baud == baud)
            return r.speed;
    return B0;
}

// The baud rate of a terminal speed; 0 for B0 and any speed the table does not hold.
constexpr int baudOf(speed_t speed)
{
    for (const Rate &r : kRates)
        if (r.speed == speed)
            return r.baud;
    return 0;
}

} // namespace SerialSpeed
