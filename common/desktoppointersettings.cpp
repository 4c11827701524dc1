/*
 * Provides desktop back-ends for pointer speed and wheel lines. Each converts between the
 * program's scales and the desktop's value and reaches the desktop only through a
 * DesktopCommandRunner, so a fake runner can stand in. Writes check canApply first. Reads parse
 * the tool's standard output and give nothing on any failure. desktopPointerSettingsForSession
 * picks GNOME, then KDE, then the settings-only back-end.
 */
#include "common/desktoppointersettings.h"

#include <QDebug>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace {

const QString kGnomeSchema = QStringLiteral("org.gnome.desktop.peripherals.mouse");
const QString kGnomeSpeedKey = QStringLiteral("speed");

std::optional<double> parseNumber(const QString &text)
{
    bool ok = false;
    // The text is trimmed so that a line end after the tool's output does not fail the parse. NaN
    // and infinity are refused.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString desktopNumber(double value)
{
    // QString::number ignores the locale, so the decimal point is always '.': speed 13 gives
    // "0.30".
    return QString::number(value, 'f', 2);
}

} // namespace

bool isValidPointerSetting(int kind, int value)
{
    switch (kind) {
    case PointerSpeedSetting:
        return value >= kPointerSpeedMinimum && value <= kPointerSpeedMaximum;
    case WheelLinesSetting:
        // kWheelOneScreen (-1) passes, but 0 and every other negative value do not.
        return value == kWheelOneScreen || (value >= kWheelLinesMinimum && value <= kWheelLinesMaximum);
    default:
        return false;
    }
}

int defaultPointerSetting(int kind)
{
    return kind == WheelLinesSetting ? kWheelLinesDefault : kPointerSpeedMiddle;
}

int pointerSpeedFromDesktop(double desktopValue)
{
    // Scales -1..1 to 0..20 with lround, which rounds halves away from zero. 0.25 gives 3 + 10 =
    // 13, -0.25 gives -3 + 10 = 7, and -1 gives 0, which is clamped to 1.
    const int speed = int(std::lround(std::clamp(desktopValue, -1.0, 1.0) * kPointerSpeedMiddle))
                      + kPointerSpeedMiddle;
    return std::clamp(speed, kPointerSpeedMinimum, kPointerSpeedMaximum);
}

double pointerSpeedToDesktop(int speed)
{
    // The inverse, without rounding: 20 gives 1.0, 10 gives 0.0 and 1 gives -0.9.
    return double(std::clamp(speed, kPointerSpeedMinimum, kPointerSpeedMaximum) - kPointerSpeedMiddle)
           / kPointerSpeedMiddle;
}

DesktopCommandRunner processCommandRunner(int timeoutMs)
{
    // Each call makes its own QProcess and blocks the calling thread. Every wait is bounded by
    // timeoutMs, so a hung program costs at most three waits.
    return [timeoutMs](const QString &program, const QStringList &arguments) {
        CommandResult result;
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(QIODevice::ReadOnly);
        if (!process.waitForStarted(timeoutMs)) {
            qWarning() << "desktop setting: cannot start" << program << process.errorString();
            return result;
        }
        if (!process.waitForFinished(timeoutMs)) {
            qWarning() << "desktop setting:" << program << "did not end within" << timeoutMs << "ms";
            process.kill();
            process.waitForFinished(timeoutMs);
            return result;
        }
        // The output is read even when the exit failed, but the readers ignore it unless ok is
        // set. A crash or a non-zero exit code leaves ok false.
        result.output = QString::fromUtf8(process.readAllStandardOutput());
        result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        if (!result.ok)
            qWarning() << "desktop setting:" << program << arguments << "failed with" << process.exitCode();
        return result;
    };
}

// --- GNOME ---------------------------------------------------------------------------

GnomePointerSettings::GnomePointerSettings(DesktopCommandRunner run, QString gsettingsProgram)
    : m_run(std::move(run))
    , m_program(std::move(gsettingsProgram))
{
}

bool GnomePointerSettings::canApply(int kind, int value) const
{
    // Only the pointer speed can be applied; every wheel-lines value is refused.
    return kind == PointerSpeedSetting && isValidPointerSetting(kind, value);
}

std::optional<int> GnomePointerSettings::read(int kind)
{
    if (kind != PointerSpeedSetting)
        return std::nullopt;
    // Runs "gsettings get <schema> speed"; an output of "0.25" becomes 13.
    const CommandResult result = m_run(m_program, {QStringLiteral("get"), kGnomeSchema, kGnomeSpeedKey});
    if (!result.ok)
        return std::nullopt;
    const std::optional<double> value = parseNumber(result.output);
    if (!value)
        return std::nullopt;
    return pointerSpeedFromDesktop(*value);
}

bool GnomePointerSettings::write(int kind, int value)
{
    if (!canApply(kind, value))
        return false;
    // The value goes as a separate argument: 15 is sent as "0.50".
    return m_run(m_program, {QStringLiteral("set"), kGnomeSchema, kGnomeSpeedKey,
                             desktopNumber(pointerSpeedToDesktop(value))})
        .ok;
}

// --- KDE -------------------------------------------------------------------------------

KdePointerSettings::KdePointerSettings(DesktopCommandRunner run, QString readProgram,
                                       QString writeProgram)
    : m_run(std::move(run))
    , m_readProgram(std::move(readProgram))
    , m_writeProgram(std::move(writeProgram))
{
}

QStringList KdePointerSettings::keyArguments(int kind) const
{
    // Every kind other than the speed maps to the wheel key, which is why read and write check the
    // kind before calling this.
    if (kind == PointerSpeedSetting) {
        return {QStringLiteral("--file"), QStringLiteral("kcminputrc"), QStringLiteral("--group"),
                QStringLiteral("Mouse"), QStringLiteral("--key"),
                QStringLiteral("XLbInptPointerAcceleration")};
    }
    return {QStringLiteral("--file"), QStringLiteral("kdeglobals"), QStringLiteral("--group"),
            QStringLiteral("KDE"), QStringLiteral("--key"), QStringLiteral("WheelScrollLines")};
}

bool KdePointerSettings::canApply(int kind, int value) const
{
    // isValidPointerSetting accepts -1, so it has to be refused here.
    if (kind == WheelLinesSetting && value == kWheelOneScreen)
        return false;
    return isValidPointerSetting(kind, value);
}

std::optional<int> KdePointerSettings::read(int kind)
{
    if (kind != PointerSpeedSetting && kind != WheelLinesSetting)
        return std::nullopt;
    const CommandResult result = m_run(m_readProgram, keyArguments(kind));
    if (!result.ok)
        return std::nullopt;
    // A key KDE never wrote holds its default.
    if (result.output.trimmed().isEmpty())
        return defaultPointerSetting(kind);
    const std::optional<double> value = parseNumber(result.output);
    if (!value)
        return std::nullopt;
    if (kind == PointerSpeedSetting)
        return pointerSpeedFromDesktop(*value);
    // The cast truncates, so "2.7" gives 2, while 0 or 1001 give nothing.
    const int lines = int(*value);
    return isValidPointerSetting(kind, lines) ? std::optional<int>(lines) : std::nullopt;
}

bool KdePointerSettings::write(int kind, int value)
{
    if (!canApply(kind, value))
        return false;
    const QString text = kind == PointerSpeedSetting ? desktopNumber(pointerSpeedToDesktop(value))
                                                     : QString::number(value);
    // The value is appended after the key arguments, as in "--file kdeglobals --group KDE --key
    // WheelScrollLines 5".
    return m_run(m_writeProgram, keyArguments(kind) << text).ok;
}

// --- Choice ------------------------------------------------------------------------------

std::unique_ptr<DesktopPointerSettings> desktopPointerSettingsForSession()
{
    // The variable is a colon-separated list, such as "Custom:GNOME". A name matches only a whole
    // entry, in any letter case.
    const QStringList desktops = QProcessEnvironment::systemEnvironment()
                                     .value(QStringLiteral("XDG_CURRENT_DESKTOP"))
                                     .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const auto names = [&desktops](const QString &name) {
        return desktops.contains(name, Qt::CaseInsensitive);
    };
    // GNOME is tried first, so a list naming both desktops uses KDE only when gsettings is
    // missing.
    if (names(QStringLiteral("GNOME"))) {
        const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
        if (!gsettings.isEmpty())
            return std::make_unique<GnomePointerSettings>(processCommandRunner(), gsettings);
    }
    if (names(QStringLiteral("KDE"))) {
        // Version 6 tools are preferred, and the reader and the writer must come from the same
        // version.
        for (const char *version : {"6", "5"}) {
            const QString reader = QStandardPaths::findExecutable(QStringLiteral("kreadconfig") + QLatin1String(version));
            const QString writer = QStandardPaths::findExecutable(QStringLiteral("kwriteconfig") + QLatin1String(version));
            if (!reader.isEmpty() && !writer.isEmpty())
                return std::make_unique<KdePointerSettings>(processCommandRunner(), reader, writer);
        }
    }
    // Reached when neither desktop is named or its tools are missing.
    return std::make_unique<SettingsOnlyPointerSettings>();
}
