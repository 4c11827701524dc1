#pragma once

// The warning numbers: every failure, confirmation and notice that a part of
// the program puts before the user through the warning dialog. The numbers
// are shared between the device worker, the pages and the main window.

enum WarningNumber : int {
    WarningFactoryReset = 0,
    WarningNewSoftware = 1,
    WarningUploadConfigs = 2,
    WarningLogOut = 3,
    WarningDownloadCloudConfigs = 4,
    WarningRestoreDefaults = 5,
    WarningOnlyLeftButton = 6,
    WarningUpdateFailed = 7,
    WarningUpdateSucceeded = 8,
    WarningFirmwareDownloadFailed = 9,
    WarningLogInFirst = 10,
    WarningFirmwareUpToDate = 11,
    WarningFirmwareDownloading = 12, // progress panel
    WarningUpdateRunning = 13,    // progress panel
    WarningTooManyUpdates = 14,
    WarningUploadTooLarge = 15,
    WarningUploadFailed = 16,
    WarningUploadSucceeded = 17,
    WarningLoginExpired = 18,
    WarningDownloadFailed = 19,
    WarningMacroDownloadFailed = 20,
    WarningDownloadSucceeded = 22,
    WarningMacroDownloadSucceeded = 23,
    WarningNoMouse = 24,
    WarningFirmwareVersionLow = 25,
    WarningFirmwareVersionLowLater = 26,
    WarningMacroFull = 27,
    WarningPasswordChanged = 28,
    WarningDefaultConfigMissing = 29,
    WarningPairingSucceeded = 30,
    WarningPairingFailed = 31,
    WarningReadOrWrite = 32,
    WarningWakeUpFailed = 33,
    WarningFirmwareUpdateOffer = 34,
    WarningFirmwareOnSupportPage = 35,
    WarningUpdateSucceededReplug = 36,
    WarningListMacroWritten = 37,
    WarningMouseDiffers = 38,
    WarningConfirmModel = 39,
    WarningUpdateThroughReceiver = 40,
    WarningUpdateNotes = 41,
    WarningProgressUnused = 42, // progress panel; nothing raises it
    WarningMacroNeedsHold = 43,
    WarningReceiverPairedElsewhere = 44,
    WarningRegistered = 45,
    WarningPasswordReset = 46,
    WarningRestartDriver = 47,
    WarningFirmwareTooOldForFeature = 48,
    WarningNothingInCloud = 49,
    WarningEmptyMacroInList = 50,
    WarningEmptyMacroInListToo = 51,
    WarningNewSoftwareNoReminder = 52,
    WarningSoftwareUpToDate = 53,
    WarningSoftwareCheckFailed = 54, // message path
    WarningAlreadyRunning = 55,
    WarningFirmwareTooOld = 380,
};
