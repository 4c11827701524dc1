#pragma once

#include <QString>

// The factory screen pictures of the models with a screen ship in the
// resource bundle under ":/factorypictures/<model>/drawImage.BMP" and are
// copied to ConfigFiles/RecoverFile/PictureFile/<model>/drawImage.BMP of the
// data root where missing or empty (config/templates.h). A picture the data
// root already has is never replaced otherwise.

// The resource path of a model's factory picture (whether or not the bundle
// has one).
QString factoryPictureResourcePath(int mouseType);

// Copies every factory picture of the bundle that the data root lacks or has
// empty. True when each of them is present afterwards.
bool installFactoryPictures();
