#pragma once

// The desktop's pointer speed and wheel scroll lines, the two settings of
// the user's desktop that the program edits. One interface with a back-end
// per desktop that has the settings (GNOME's gsettings, KDE's configuration
// tools, both started as programs with argument lists, never through a
// shell) and one for desktops without them, which takes nothing. Tests use
// tests/support/fakepointersettings.h.
//
// Values are on the program's own scales: pointer speed 1 to 20 (10 is the
// middle), wheel lines 1 to 1000, or kWheelOneScreen for one screen per
// notch. A back-end is used by one thread at a time (the parameter
// controller's worker); its calls may wait for a program, never longer than
// the runner's time-out.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The two settings.
enum PointerSettingKind : int {
    PointerSpeedSetting = 0,
    WheelLinesSetting = 1,
};

inline constexpr int kPointerSpeedMinimum = 1;
inline constexpr int kPointerSpeedMaximum = 20;
inline constexpr int kPointerSpeedMiddle = 10;
inline constexpr int kWheelLinesMinimum = 1;
inline constexpr int kWheelLinesMaximum = 1000;
inline constexpr int kWheelLinesDefault = 3;
// Wheel lines value for one screen per notch.
inline constexpr int kWheelOneScreen = -1;

// Whether the value lies on the kind's scale (kWheelOneScreen included).
bool isValidPointerSetting(int kind, int value);
// The value of a kind when nothing is known.
int defaultPointerSetting(int kind);

class DesktopPointerSettings
{
public:
    virtual ~DesktopPointerSettings() = default;

    // The desktop's name for the log.
    virtual QString name() const = 0;
    // Whether the desktop has the setting and can take this value.
    virtual bool canApply(int kind, int value) const = 0;
    // The desktop's current value; nothing when it has none or the read
    // failed.
    virtual std::optional<int> read(int kind) = 0;
    // Hands the value to the desktop; false when that failed.
    virtual bool write(int kind, int value) = 0;
};

// The outcome of one outside program.
struct CommandResult
{
    bool ok = false;   // started, ended by itself in time, exit status 0
    QString output;    // its standard output
};

// Runs a program with an argument list and waits for its end.
using DesktopCommandRunner =
    std::function<CommandResult(const QString &program, const QStringList &arguments)>;

// How long a desktop program may run.
inline constexpr int kDesktopCommandTimeoutMs = 3000;

// Runs the program as a process (no shell); one that is still running after
// the time-out is killed and counts as failed.
DesktopCommandRunner processCommandRunner(int timeoutMs = kDesktopCommandTimeoutMs);

// GNOME: org.gnome.desktop.peripherals.mouse speed (-1 to 1) through
// gsettings. GNOME has no wheel-lines setting.
class GnomePointerSettings : public DesktopPointerSettings
{
public:
    GnomePointerSettings(DesktopCommandRunner run, QString gsettingsProgram);

    QString name() const override { return QStringLiteral("GNOME"); }
    bool canApply(int kind, int value) const override;
    std::optional<int> read(int kind) override;
    bool write(int kind, int value) override;

private:
    DesktopCommandRunner m_run;
    QString m_program;
};

// KDE: the mouse's pointer acceleration (-1 to 1) in kcminputrc and the
// wheel lines in kdeglobals, through KDE's configuration reader and writer.
// KDE scrolls by lines only, so one screen per notch cannot be taken.
class KdePointerSettings : public DesktopPointerSettings
{
public:
    KdePointerSettings(DesktopCommandRunner run, QString readProgram, QString writeProgram);

    QString name() const override { return QStringLiteral("KDE"); }
    bool canApply(int kind, int value) const override;
    std::optional<int> read(int kind) override;
    bool write(int kind, int value) override;

private:
    QStringList keyArguments(int kind) const;

    DesktopCommandRunner m_run;
    QString m_readProgram;
    QString m_writeProgram;
};

// A desktop without the settings: reads nothing, takes nothing.
class SettingsOnlyPointerSettings : public DesktopPointerSettings
{
public:
    QString name() const override { return QStringLiteral("none"); }
    bool canApply(int, int) const override { return false; }
    std::optional<int> read(int) override { return std::nullopt; }
    bool write(int, int) override { return false; }
};

// The speed on the program's scale for a desktop value of -1 to 1, and back.
int pointerSpeedFromDesktop(double desktopValue);
double pointerSpeedToDesktop(int speed);

// The back-end of the running session, by XDG_CURRENT_DESKTOP and the
// programs found on the search path; settings-only when neither fits.
std::unique_ptr<DesktopPointerSettings> desktopPointerSettingsForSession();
