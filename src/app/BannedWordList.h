#pragma once

#include "app/core/BannedWordList.h"
