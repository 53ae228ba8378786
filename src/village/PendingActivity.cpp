/*
 * Holds the one shared activity, constructed on the first call.
 */
#include "village/PendingActivity.h"

CPendingActivity& GetPendingActivity()
{
    static CPendingActivity activity;
    return activity;
}
