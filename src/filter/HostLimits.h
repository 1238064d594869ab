// The limits a host may put on the template reading of the imports it asks for, as two process
// settings that the filter reads at each import. A host that sets neither (the drawing program)
// gets the engine's own reading, which trusts the template.
#pragma once

#include "record/ReadLimits.h"

// Decimal numbers: the bytes of one record body (RecordReadLimits::record) and how many times
// its size the template may unpack into (RecordReadLimits::ratio). Unset, empty or not a whole
// number: no limit.
constexpr char kRecordLimitSetting[] = "SLEEVIO_MAX_RECORD";
constexpr char kRatioLimitSetting[] = "SLEEVIO_MAX_RATIO";

// The limits the host has set.
RecordReadLimits HostReadLimits();

// For a host: sets both settings (a limit of 0 removes its setting); false when the system
// refuses.
bool SetHostReadLimits(const RecordReadLimits &limits);
