#pragma once

// The limits and current values with which the teach dialog opens for one point.
struct TeachData
{
    int mode = 0;
    int posMin = 0;
    int posMax = 0;
    int speedMin = 1;
    int speedMax = 100;
    int forceMin = 1;
    int forceMax = 100;
    int position = 0;
    int speed = 0;
    int force = 0;
    int upSlope = 0;
    int downSlope = 0;
};
