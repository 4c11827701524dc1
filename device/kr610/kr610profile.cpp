/*
 * Computes the two checks on a profile image. The settings checksum is a fixed weighted sum that
 * sealProfile writes into bytes 479 and 480. The model check is a 16-bit sum of bytes 1 to 241
 * using the installation's weights, compared against an expected value looked up by
 * profileCheckKey. That key has to match the map keys in the settings, or the check reports
 * NotConfigured.
 */
#include "device/kr610/kr610profile.h"

#include "common/appsettings.h"
#include "vocabulary/mousetype.h"
#include "vocabulary/modeltable.h"

namespace Kr610 {

namespace {

constexpr int kChecksumWeightEven = 3;
constexpr int kChecksumWeightOdd = 1;

// The types with an expected value of their own.
bool hasOwnExpectedValue(int mouseType)
{
    // Every other type, known or not, is looked up under "Others".
    return mouseType == KR420 || mouseType == KR610 || mouseType == KR830
        || mouseType == KR420S;
}

} // namespace

quint16 settingsChecksum(const quint8 *image)
{
    int sum = 0;
    // Position 242 is even, so it is weighted 3. If bytes 242 and 243 hold 1 and 2, the sum is 1*3
    // + 2*1 = 5. The int sum is cut to its low 16 bits on return.
    for (int i = SettingsRegionFirst; i <= SettingsRegionLast; ++i)
        sum += image[i] * (i % 2 == 0 ? kChecksumWeightEven : kChecksumWeightOdd);
    return quint16(sum);
}

void sealProfile(quint8 *image, const Adjustment &adjustment)
{
    image[AdjustmentSign] = adjustment.sign;
    image[AdjustmentValue] = adjustment.value;
    image[SealZero] = 0;
    // The checksum covers only bytes 242 to 475, so writing bytes 476 to 478 first does not change
    // it.
    const quint16 checksum = settingsChecksum(image);
    image[ChecksumLow] = quint8(checksum & 0xFF);
    image[ChecksumHigh] = quint8(checksum >> 8);
}

QString profileCheckKey(int mouseType)
{
    if (hasOwnExpectedValue(mouseType)) {
        // A type with an expected value of its own that is missing from the model table falls back
        // to "Others".
        if (const ModelInfo *model = findModelByType(mouseType))
            return QString::fromLatin1(model->modelName);
    }
    return QStringLiteral("Others");
}

ModelCheckOutcome checkModelRegion(const quint8 *image, const Adjustment &adjustment,
                                   int mouseType, const ProfileCheckSettings &settings)
{
    ModelCheckOutcome outcome;
    const auto expected = settings.expected.constFind(profileCheckKey(mouseType));
    // Returns NotConfigured with low and high both 0.
    if (settings.weights.isEmpty() || expected == settings.expected.constEnd())
        return outcome;

    quint16 sum = 0;
    const int weightCount = settings.weights.size();
    // The weights repeat across the region. With three weights, bytes 1, 4 and 7 all take
    // weights[0]. Byte 13 is summed like any other byte before it is taken off the low byte.
    for (int i = ModelRegionFirst; i <= ModelRegionLast; ++i)
        sum = quint16(sum + image[i] * settings.weights.at((i - ModelRegionFirst) % weightCount));
    if (adjustment.sign == 0)
        sum = quint16(sum + adjustment.value);
    else
        sum = quint16(sum - adjustment.value);

    quint8 low = quint8(sum & 0xFF);
    // The subtraction wraps within the low byte and never borrows from the high byte.
    low = quint8(low - image[ModelCheckLeftOut]);
    if (mouseType == KR610)
        low = quint8(low - image[ModelCheckLeftOutKR610]);
    outcome.low = low;
    outcome.high = quint8(sum >> 8);
    // An expected value of 0x1234 passes only with high 0x12 and low 0x34.
    const bool equal = outcome.high == quint8(*expected >> 8) && outcome.low == quint8(*expected & 0xFF);
    outcome.result = equal ? ModelCheckOutcome::Passed : ModelCheckOutcome::Failed;
    return outcome;
}

ProfileCheckSettings installedProfileCheck()
{
    // The settings are read again on every call.
    const AppSettings settings = AppSettings::current();
    return ProfileCheckSettings{settings.profileCheckWeights, settings.profileCheckExpected};
}

} // namespace Kr610
