#pragma once

// The pictures of the lighting page, the pairing page, the firmware update
// dialog and the support page (pictures_lighting.cpp, pictures_pairing.cpp,
// pictures_firmware.cpp). Each returns false when a file could not be
// written.

#include "resourcegenerator.h"

// Per model "<model>_wheel.png" and "<model>_logo.png" (the mouse with that
// zone lit, 600 x 525) and the ten presets "deng_0" to "deng_9". The panel
// frame "zhu_shezhikuang.png" is shared with the main settings page, which
// draws it.
bool generateLightingPictures(const QDir &output, QList<ResourceEntry> &entries);

// The pairing frame "peiduibeijingkuang.png" and its five step pictures
// "peidui_yi" ... "peidui_wu".
bool generatePairingPictures(const QDir &output, QList<ResourceEntry> &entries);

// The update dialog's arrows, tile backgrounds, title picture and the model
// tiles "sj_kr64" and "sj_k420"; the product logo of the support page
// ("tessel_logo.png").
bool generateFirmwarePictures(const QDir &output, QList<ResourceEntry> &entries);

// The account dialog's frame "denglu_kuang.png" and its close and back
// buttons, normal and lit ("denglu_guanbi_*", "denglu_fanhui_*")
// (pictures_account.cpp).
bool generateAccountPictures(const QDir &output, QList<ResourceEntry> &entries);
// The personal centre's frame "yun_beijingkuang.png" and its title icons
// "yun_tubiao.png" (cloud backup) and "geren_tubiao.png" (the account).
bool generateCloudSyncPictures(const QDir &output, QList<ResourceEntry> &entries);
