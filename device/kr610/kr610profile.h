#pragma once

#include <QMap>
#include <QList>
#include <QString>
#include <QtGlobal>

// The profile of a KR610-line mouse: a 1024-byte image that the mouse
// returns whole and of which the host sends back bytes 0 to 503. Before a
// profile is taken from or sent to the mouse, its model region must pass the
// model check (the mouse's own test that the profile belongs to a mouse of
// that type), and before it is sent it is sealed: the adjustment bytes of
// the mouse, a zero byte and the checksum of the settings region. The
// functions below are pure; the weights and expected values of the model
// check are installation settings (ProfileCheckSettings).
namespace Kr610 {

enum ProfileByte : int {
    ProfileNumber = 0,
    ModelRegionFirst = 1,
    ModelCheckLeftOut = 13,     // taken off the low byte of the check
    ModelCheckLeftOutKR610 = 19, // taken off as well on the KR610 (type 10)
    ModelRegionLast = 241,
    SettingsRegionFirst = 242,  // the GunShoot structure, 234 bytes
    SettingsRegionLast = 475,
    AdjustmentSign = 476,
    AdjustmentValue = 477,
    SealZero = 478,
    ChecksumLow = 479,
    ChecksumHigh = 480,
    EchoFirst = 481,            // sent back as the mouse gave them
    EchoLast = 503,
};

// The part of the image the manager holds (bytes 0 to 475).
inline constexpr int kProfileLength = SettingsRegionLast + 1;
// The image the mouse returns and the part of it that is sent back.
inline constexpr int kImageLength = 1024;
inline constexpr int kSentImageLength = EchoLast + 1;
inline constexpr int kSettingsRegionLength = SettingsRegionLast - SettingsRegionFirst + 1;

// The correction of the model check, bytes 476 and 477 of the last profile
// read: sign 0 adds the value, any other sign subtracts it.
struct Adjustment
{
    quint8 sign = 0;
    quint8 value = 0;
};

// The checksum of the settings region: the sum of every byte from 242 to
// 475, bytes at odd positions once, at even positions three times.
quint16 settingsChecksum(const quint8 *image);

// Writes the seal into an image of at least 481 bytes: the adjustment into
// 476 and 477, 0 into 478 and the checksum, low byte first, into 479 and
// 480.
void sealProfile(quint8 *image, const Adjustment &adjustment);

// The installation's model check: weights of the model region's bytes
// (taken in turn from byte 1 on) and the expected two-byte values, keyed
// "KR420", "KR610", "KR830", "KR420S" for their types and "Others" for every
// other type. The value's high byte is the expected high byte.
struct ProfileCheckSettings
{
    QList<quint16> weights;
    QMap<QString, quint16> expected;
};

// The key of a mouse type's expected value.
QString profileCheckKey(int mouseType);

struct ModelCheckOutcome
{
    enum Result {
        Passed,
        Failed,
        // No weights or no expected value for the type: nothing to test.
        NotConfigured,
    };
    Result result = NotConfigured;
    // The two bytes the check formed (0 when not configured).
    quint8 low = 0;
    quint8 high = 0;
};

// The model check over an image of at least 242 bytes: the weighted 16-bit
// sum of bytes 1 to 241, corrected by the adjustment; its low byte less byte
// 13 (and, for type 10, less byte 19) and its high byte must equal the
// type's expected value.
ModelCheckOutcome checkModelRegion(const quint8 *image, const Adjustment &adjustment,
                                   int mouseType, const ProfileCheckSettings &settings);

// The model check of the installation's settings (system/settings.ini).
ProfileCheckSettings installedProfileCheck();

} // namespace Kr610
