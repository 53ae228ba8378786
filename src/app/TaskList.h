#pragma once

#include "app/task/TaskList.h"
