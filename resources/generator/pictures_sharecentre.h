#pragma once

#include "resourcegenerator.h"

// The pictures of the shared-configuration centre, its dialogs and the local
// configuration list (pictures_sharecentre.cpp): at the top of the bundle
// the dialogs' "close_normal.png", "close_hover.png", "close_press.png"; the
// search button "fangan_sousuo" (normal, "_hoven", "_press"); the paging
// arrows "fangan_zuo", "fangan_you" (dim, "_kedianji" when they can be
// clicked); the column-header strip "peizhi.png"; the rows' "shared_*",
// "rename.png", "rename_pre.png" and "delete_*"; under ":/pictures/pictures/"
// the bottom bar's list toggle "zhu_zhinengmoshi_normal", "_hoven", "_press".
// False when a file could not be written.
bool generateShareCentrePictures(const QDir &output, QList<ResourceEntry> &entries);
