// Runs the window tests on Qt's offscreen platform unless a display is
// asked for explicitly, inside the program's own application object.
#include "app/Aplicacion.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    testing::InitGoogleTest(&argc, argv);
    tarvex::app::TApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
