#pragma once

// Makes the generated resource bundle (":/templates", ...) available. Call
// once at start, after the application object exists.
void initTesselResources();
