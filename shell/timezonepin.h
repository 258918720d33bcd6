#pragma once

// Local-time conversions look at the system's zone file again on every call unless
// TZ names it, and the monitor charts convert a few hundred times a second for their
// time labels. Naming the zone file the system uses makes those conversions cheap;
// a change of the system's zone while the program runs is then seen at its next start.
class TimeZonePin
{
public:
    // Sets TZ to the system's zone file when TZ is not set; returns whether it did.
    static bool apply();
};
