#pragma once

#include "app/core/TaskManager.h"
