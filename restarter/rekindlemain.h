#pragma once

namespace Rekindle {

// The restarter's entry: the application, the language of the system
// locale, the window; returns the event loop's result. It reads no command
// line.
int main(int argc, char *argv[]);

} // namespace Rekindle
