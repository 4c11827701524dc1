/*
 * Turns a raw battery reading into a percentage by scanning a table of falling thresholds from the
 * top. The first row the reading exceeds gives the result.
 */
#include "device/kr740/kr740battery.h"

#include <array>

namespace Kr740Battery {

namespace {

struct Row
{
    quint32 above;
    int percent;
};

// Falling thresholds: the first row whose threshold a reading exceeds holds.
constexpr std::array<Row, 43> kRows{{
    {673, 100}, {671, 99}, {669, 98}, {667, 97}, {665, 96}, {664, 95}, {662, 94}, {661, 93},
    {659, 91},  {657, 90}, {655, 89}, {653, 88}, {652, 87}, {650, 86}, {648, 84}, {647, 81},
    {646, 78},  {643, 76}, {641, 74}, {640, 71}, {638, 67}, {637, 51}, {635, 45}, {634, 41},
    {632, 37},  {630, 35}, {628, 33}, {626, 30}, {625, 28}, {623, 25}, {615, 23}, {613, 21},
    {610, 19},  {607, 16}, {599, 14}, {595, 12}, {591, 10}, {582, 8},  {574, 7},  {565, 6},
    {557, 4},   {549, 3},  {540, 2},
}};

constexpr int kAnyCharge = 1;
constexpr int kEmpty = 0;

} // namespace

int batteryPercent(quint32 reading)
{
    for (const Row &row : kRows) {
        if (reading > row.above)
            return row.percent;
    }
    // Example: 600 is not above 607 but is above 599, giving 14. Readings of 540 or less give 1,
    // or 0 when the reading is 0.
    return reading != 0 ? kAnyCharge : kEmpty;
}

} // namespace Kr740Battery
