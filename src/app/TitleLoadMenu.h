#pragma once

#include "app/core/TitleLoadMenu.h"
