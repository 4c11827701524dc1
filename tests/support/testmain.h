#pragma once

// Entry points of the test executables. Each runs in its own temporary data
// root and XDG folders (TestEnvironment) so tests never touch the user's
// files or each other's, and can run in parallel.

#include "testenvironment.h"

#include "resources/tesselresources.h"

#include <QApplication>
#include <QCoreApplication>
#include <QtTest>

#define TESSEL_TEST_MAIN(TestObject)                                   \
    int main(int argc, char *argv[])                                   \
    {                                                                  \
        TestEnvironment environment;                                   \
        QCoreApplication app(argc, argv);                              \
        initTesselResources();                                         \
        TestObject tc;                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                     \
        return QTest::qExec(&tc, argc, argv);                          \
    }

#define TESSEL_GUI_TEST_MAIN(TestObject)                               \
    int main(int argc, char *argv[])                                   \
    {                                                                  \
        TestEnvironment environment;                                   \
        QApplication app(argc, argv);                                  \
        initTesselResources();                                         \
        TestObject tc;                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                     \
        return QTest::qExec(&tc, argc, argv);                          \
    }
