#pragma once

#include "app/task/Sequence.h"
