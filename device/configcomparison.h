#pragma once

#include "config/records.h"

#include <QList>

#include <memory>

// Whether a mouse still holds the configuration selected for its model: the
// settings a manager read from the mouse are compared with the selected
// configuration file, group by group. Model lines keep different parts of
// their settings, so the rules differ by line; createCompareFileAndMouseData
// picks the variant. A comparer holds no data and may be used on any thread.
class CompareFileAndMouseData
{
public:
    virtual ~CompareFileAndMouseData();

    virtual bool isReportRateEquals(quint8 mouseIndex, quint8 fileIndex) const;
    // Equal numbers of levels in use, and the file's enabled values equal
    // the mouse's non-zero values, level by level within the model's levels.
    virtual bool isMCDPIStructEquals(const MCDPIStruct &mouse, const MCDPIStruct &file,
                                     int mouseType) const;
    // The light zones: on the KR64 and the K420 only the logo mode counts,
    // elsewhere all six values of each zone the model has.
    virtual bool isLogoLightEquals(const MouseCommonStruct &mouse, const MouseCommonStruct &file,
                                   int mouseType) const;
    // The recoil values.
    virtual bool isSecondLightPartEquals(const YaQiangStruct &mouse,
                                         const YaQiangStruct &file) const;
    // The screen number the file record takes for the block comparison: the
    // mouse's own (the number is ignored) unless a variant says otherwise.
    virtual quint8 isPictureEquals(quint8 mouseNumber, quint8 fileNumber, int mouseType) const;

    static bool isTwoDPIValueListEquals(const QList<int> &file, const QList<int> &mouse);

    // Compares the mouse record with the selected configuration of the model
    // (the configuration controller's selected id).
    bool compare(MouseCommonStruct &mouse, int mouseType) const;
    // Compares the mouse record with configuration configId of the model.
    // Equal: the mouse record takes the file's CPI values and enable flags.
    // Different: its current level becomes at most the model's level limit.
    // A negative id or a missing file is a difference that changes nothing.
    bool compareWithConfiguration(MouseCommonStruct &mouse, int mouseType, int configId) const;
};

// K516 line: only the parts of the logo light this line reads back count.
class CompareFileAndMouseData_ReadOnlyOnePartOfLogoMode : public CompareFileAndMouseData
{
public:
    // KR64 and K420: logo mode and colour; the other K516 models: logo mode
    // and colour, the brightness in steady light and the speed in breathing.
    bool isLogoLightEquals(const MouseCommonStruct &mouse, const MouseCommonStruct &file,
                           int mouseType) const override;
    // The line keeps no recoil values: always equal.
    bool isSecondLightPartEquals(const YaQiangStruct &mouse,
                                 const YaQiangStruct &file) const override;
};

// KR740 and KR740Q: the screen number counts as a difference.
class CompareFileAndMouseData_ContainsPictureNumber : public CompareFileAndMouseData
{
public:
    quint8 isPictureEquals(quint8 mouseNumber, quint8 fileNumber, int mouseType) const override;
};

// The comparer of a mouse type.
std::unique_ptr<CompareFileAndMouseData> createCompareFileAndMouseData(int mouseType);
