#pragma once

#include <QtGlobal>

// The battery level of a receiver-and-cable mouse in percent from the raw
// reading of its battery command.
namespace Kr740Battery {

// The percentage of the first row of a table of falling thresholds whose
// threshold the reading exceeds (above 673: 100 % ... above 540: 2 %);
// below the last row any non-zero reading is 1 % and 0 is 0 %. The
// comparison is on the unsigned 32-bit reading.
int batteryPercent(quint32 reading);

} // namespace Kr740Battery
