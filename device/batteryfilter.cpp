#include "device/batteryfilter.h"

#include <QDebug>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

// Readings in a row that may differ by this much make a level in start mode.
constexpr int kStartStep = 1;
// Readings this close to the accepted level are jitter.
constexpr int kJitter = 2;
// Outliers in a row that replace the accepted level.
constexpr int kOutliers = 5;
// Of the outliers sorted from the highest, this one becomes the level (the
// second smallest).
constexpr int kChosenOutlier = 3;

} // namespace

std::optional<int> BatteryFilter::feed(int reading)
{
    qDebug() << "FilterTheQuantityOfElectricCharge value" << reading;
    return m_startMode ? feedStartMode(reading) : feedSteadyMode(reading);
}

std::optional<int> BatteryFilter::feedStartMode(int reading)
{
    m_r1 = m_r2;
    m_r2 = m_r3;
    m_r3 = reading;
    if (m_r1 == 0 && m_r2 == 0 && reading == 0)
        return kNoReading;
    if (std::abs(m_r2 - m_r1) <= kStartStep && std::abs(reading - m_r2) <= kStartStep) {
        m_accepted = reading;
        m_startMode = false;
        qDebug() << "+++FilterTheQuantityOfElectricCharge getCorrectValue+++" << m_r1 << m_r2
                 << m_r3;
        return reading;
    }
    return std::nullopt;
}

std::optional<int> BatteryFilter::feedSteadyMode(int reading)
{
    if (reading == m_accepted) {
        m_collected.clear();
        m_count = 0;
        return std::nullopt;
    }
    if (std::abs(reading - m_accepted) <= kJitter)
        return std::nullopt;
    m_collected.append(reading);
    ++m_count;
    qDebug() << "Now filter times is " << m_count;
    qDebug() << "Now current battery value is" << m_accepted;
    if (m_count < kOutliers)
        return std::nullopt;
    std::sort(m_collected.begin(), m_collected.end(), std::greater<int>());
    m_accepted = m_collected.at(kChosenOutlier);
    m_count = 0;
    m_collected.clear();
    return m_accepted;
}

void BatteryFilter::reset()
{
    m_startMode = true;
    m_r3 = 0;
    m_count = 0;
    m_accepted = 0;
    m_collected.clear();
}
