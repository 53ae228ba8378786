#pragma once

#include "sfx/SfxRecord.h"

class CSfxElement;

// A new element of the record's kind from the effect heap, constructed only
// (CSfxElement::Attach binds it). Null for an invalid record, the root
// record's type or an exhausted effect heap: the caller goes on without
// that element.
CSfxElement* SfxCreateElement(const SfxRecord& record);
