#pragma once

// A desktop for the pointer-speed and wheel-lines controller in tests: it
// holds the two values, takes what canApply() allows, records every read
// and write with its thread, and can hold writes back until the test lets
// them go. Shared between the test (arranging, inspecting) and the
// controller's worker thread; every member is thread-safe. The controller
// owns the back-end it is given, so tests keep a FakePointerSettings::State
// to look at it.

#include "common/desktoppointersettings.h"

#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <QStringList>
#include <QWaitCondition>

#include <memory>

class QThread;

class FakePointerSettings : public DesktopPointerSettings
{
public:
    struct State
    {
        mutable QMutex mutex;
        int pointerSpeed = kPointerSpeedMiddle;
        int wheelLines = kWheelLinesDefault;
        bool hasPointerSpeed = true;   // the desktop has the setting
        bool hasWheelLines = true;
        bool takesOneScreen = true;    // wheel lines may be kWheelOneScreen
        bool failWrites = false;       // writes fail although allowed
        // "read <kind>", "write <kind> <value>", "wrote <kind> <value>", in
        // the order they happened.
        QStringList calls;
        QList<QThread *> threads;      // the thread of every call
        // Writes wait while holdWrites is set, until released.
        bool holdWrites = false;
        QWaitCondition released;
        QSemaphore writeStarted;       // one release per write that began
    };

    explicit FakePointerSettings(std::shared_ptr<State> state);

    QString name() const override { return QStringLiteral("fake"); }
    bool canApply(int kind, int value) const override;
    std::optional<int> read(int kind) override;
    bool write(int kind, int value) override;

    // Lets held writes go on.
    static void release(State &state);
    static QStringList calls(const State &state);

private:
    std::shared_ptr<State> m_state;
};
