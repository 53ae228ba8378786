#pragma once

#include "app/task/StepSequence.h"
