#pragma once

// The start of the main program, in the order the program depends on:
//   1. high-DPI scaling;
//   2. the message handler: the hour's log file with "-d", else only
//      warnings on the terminal;
//   3. (the locale codec stays as the system has it);
//   4. the application object and the single-instance guard "TesselDriver";
//   5. the translator of the system language (an empty one when there is no
//      file: the Chinese source texts show);
//   6. a second instance sends "TesselDriver" to the running one and ends
//      with status -1, before anything is created or repaired; so does an
//      instance whose guard cannot make its lock, after saying why on
//      standard error (and with "-d" in the log);
//   7. the shipped files and the default folders and configuration files
//      (templates, factory screen pictures, translate.json, checkLocalFiles),
//      then the process-wide services of the hooks (the analytics client);
//   8. the record types that travel in queued signals;
//   9. the fonts of the data root's "/Font" and the fallback families;
//  10. the application name and version;
//  11. the main window (a hook; without one the program ends here, status 0);
//  12.-15. its style sheet, shown, connected to the guard's messages, centred
//      on its screen;
//  16. the event loop.
// runTesselDriver is the whole of it, so a benchmark can time it with a
// hook in place of the event loop.

#include <QLocale>
#include <QString>

#include <functional>

class QMainWindow;
class QTranslator;
class SingleInstanceGuard;

// The identifier of the single-instance guard and the message a second
// instance sends.
inline constexpr const char *kSingleInstanceId = "TesselDriver";
inline constexpr int kSingleInstanceMessageMsec = 5000;

struct StartupHooks
{
    // Makes the process-wide services that live on the main thread (step 7,
    // after the files are ensured); may be empty.
    std::function<void()> createServices;
    // Builds the main window with no parent (step 11); the start-up owns
    // it. Empty: the program ends after step 10 with status 0.
    std::function<QMainWindow *()> createMainWindow;
    // Runs the event loop (step 16); empty: QApplication::exec.
    std::function<int()> runEventLoop;
};

// The program's version as step 10 sets it (the support page shows it).
QString tesselApplicationVersion();

// Steps 1 to 16; the process exit status.
int runTesselDriver(int argc, char *argv[], const StartupHooks &hooks = StartupHooks());

// The translation file of a locale: getLanguageQmFilePath of its language
// word, or empty when the language has none (the source language included).
QString languageQmPathFor(const QLocale &locale);
// The same for the system locale; logs "fdsfsfsa" with the language.
QString getSystemLanguage();
// Loads the file (an empty path loads nothing) and installs the translator
// either way. True when a translation was loaded.
bool installTranslation(QTranslator &translator, const QString &path);

// Registers the record types of queued signals by name; once, before any
// worker thread exists.
void registerMetaTypes();

// Steps 12 to 15 on a built main window: the application style sheet (logs
// "open" when the resource opened), shown, the guard's messages to its slot
// slotMessageReceived(QString), centred on its screen.
void prepareMainWindow(QMainWindow *window, SingleInstanceGuard &guard);
// Moves the window to the middle of the full geometry of the screen it is
// on: x = (screen width - window width) / 2, y likewise.
void centreOnItsScreen(QWidget *window);
