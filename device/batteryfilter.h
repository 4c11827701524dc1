#pragma once

#include <QList>

#include <optional>

// Hides the jitter of raw battery levels (percent) before they are shown.
//
// In start mode a level is accepted once three readings in a row lie each
// within 1 of the one before; three zero readings report "no reading"
// (kNoReading). With a level accepted, readings within 2 of it are ignored,
// a reading equal to it clears the collected outliers, and every fifth
// outlier in a row replaces it with the second smallest of the five.
//
// A plain value class; the owner calls it from one thread.
class BatteryFilter
{
public:
    // The level shown when no reading is available.
    static constexpr int kNoReading = 103;

    // Takes one reading; the level to report, when there is one.
    std::optional<int> feed(int reading);

    // Back to start mode after the mouse was read anew: the latest reading,
    // the outlier count, the accepted level and the collection are cleared;
    // the two readings before the latest stay.
    void reset();
    // Back to start mode and nothing else (a failed reading or transfer).
    void setStartMode() { m_startMode = true; }
    bool isStartMode() const { return m_startMode; }

private:
    std::optional<int> feedStartMode(int reading);
    std::optional<int> feedSteadyMode(int reading);

    bool m_startMode = true;
    int m_r1 = 0;
    int m_r2 = 0;
    int m_r3 = 0; // the latest reading
    int m_count = 0;
    int m_accepted = 0;
    QList<int> m_collected;
};
