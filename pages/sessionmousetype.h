#pragma once

// The mouse type of the open mouse as the configuration controller holds it;
// 0 (no model) without a controller. Pages read it, never set it.
int currentSessionMouseType();
