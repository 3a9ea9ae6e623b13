/*
 * Runs the linked tests inside one QApplication, offscreen by default.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "window/application.h"

int main(int argc, char** argv) {
    // QApplication reads this while being constructed, so it comes first; empty counts as unset.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    kubrano::SetUpApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
