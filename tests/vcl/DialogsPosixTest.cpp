// The real file dialog, which Qt's own widget draws on Linux: it leaves
// the settings that every Qt program of the user shares as it found them,
// with none of the user's folders in them.
#include "tests/apoyo/Ventanas.h"
#include "vcl/Dialogs.h"

#include <QDialog>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvex {
namespace {

TEST(FileDialogs, TheRealDialogLeavesQtsSharedSettingsAsTheyWere) {
    QTemporaryDir ajustes;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ajustes.path());
    QTemporaryDir carpeta;
    for (const bool habia : {false, true}) {
        SCOPED_TRACE(habia);
        {
            QSettings qt(QSettings::UserScope, QStringLiteral("QtProject"));
            qt.clear();
            if (habia) { // what another Qt program left
                qt.setValue(QStringLiteral("FileDialog/lastVisited"),
                            QStringLiteral("file:///otro"));
            }
        }
        vcl::TFileDialog d;
        d.InitialDir = carpeta.path();
        test::alAparecerModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
        EXPECT_FALSE(d.Execute(nullptr));
        QSettings qt(QSettings::UserScope, QStringLiteral("QtProject"));
        qt.setFallbacksEnabled(false);
        if (habia) {
            EXPECT_EQ(qt.allKeys(), QStringList{QStringLiteral("FileDialog/lastVisited")});
            EXPECT_EQ(qt.value(QStringLiteral("FileDialog/lastVisited")).toString(),
                      QStringLiteral("file:///otro"));
        } else {
            EXPECT_TRUE(qt.allKeys().isEmpty()) << qt.allKeys().join(' ').toStdString();
        }
    }
}

} // namespace
} // namespace tarvex
