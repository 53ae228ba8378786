#pragma once

#include "app/core/MovieTask.h"
