#include "resources/tesselresources.h"

#include <QtGlobal>

void initTesselResources()
{
    // The bundle lives in a static library; this pulls it in and registers it.
    Q_INIT_RESOURCE(tessel_resources);
    Q_INIT_RESOURCE(stylesheets);
    Q_INIT_RESOURCE(tessel_modelpictures);
}
