/*
 * Copies the models' bundled factory screen pictures into the data root. It tries every model
 * number in range, skips those whose resource is absent from the bundle, and lets
 * installBundledFile copy the rest.
 */
#include "config/factorypictures.h"

#include "vocabulary/mousetype.h"
#include "config/paths.h"
#include "config/templates.h"

#include <QFileInfo>

QString factoryPictureResourcePath(int mouseType)
{
    return QStringLiteral(":/factorypictures/%1/drawImage.BMP").arg(getMouseTypeFolderName(mouseType));
}

bool installFactoryPictures()
{
    bool allPresent = true;
    for (int type = kFirstMouseType; type <= kLastMouseType; ++type) {
        const QString resource = factoryPictureResourcePath(type);
        // A model without a picture in the bundle is skipped and does not make the result false.
        if (!QFileInfo::exists(resource))
            continue;
        if (!installBundledFile(resource, getDefaultPicturePath(type)))
            allPresent = false;
    }
    return allPresent;
}
