/*
 * Translates a job number to its slot through a fixed switch; jobs 7, 8, 9 and 11 fall to the
 * default, like numbers outside 0..14.
 */
#include "village/rules/JobSlots.h"

int32_t JobToCultureIndex(int32_t job)
{
    switch (job) {
    case 0:
        return 4;
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 3;
    case 4:
        return 2;
    case 5:
        return 8;
    case 6:
        return 5;
    case 10:
        return 6;
    case 12:
        return 10;
    case 13:
        return 7;
    case 14:
        return 9;
    default:
        return -1;
    }
}
