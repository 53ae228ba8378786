#pragma once

#include "app/core/OskInput.h"
